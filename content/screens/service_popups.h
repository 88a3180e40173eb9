// The layouts of the service popups: settings, VIP and no-ads, purchase and restore
// results, rating, network alert, offline earnings and consent. Each builder makes its
// popup under `popups` (the host's popup layer) and returns it for registration with
// the UI manager; the consent popup is a plain component and starts hidden.
#pragma once

#include "engine/canvas/rect_transform.h"

namespace Zorvan {
class NoAdsPurchasedPopup;
}
namespace Zorvan::UI {
class GDPRPopup;
}
namespace Zorvan::Scene::MainScene::UI {
class SettingsPopup;
class VIPTiersPopup;
class RestorePurchasePopup;
class RatingPopup;
class NetworkAlertPopup;
class OfflineEarningPopup;
class OfflineEarningNotificationPopup;
}  // namespace Zorvan::Scene::MainScene::UI

namespace Zorvan::Content {

class ScreenHost;

// Builds every service popup below and registers them with the host.
void BuildServicePopups(ScreenHost& host);

Scene::MainScene::UI::SettingsPopup& BuildSettingsPopup(engine::RectTransform& popups);
Scene::MainScene::UI::VIPTiersPopup& BuildVipTiersPopup(engine::RectTransform& popups);
NoAdsPurchasedPopup& BuildNoAdsPurchasedPopup(engine::RectTransform& popups);
Scene::MainScene::UI::RestorePurchasePopup& BuildRestorePurchasePopup(engine::RectTransform& popups);
Scene::MainScene::UI::RatingPopup& BuildRatingPopup(engine::RectTransform& popups);
Scene::MainScene::UI::NetworkAlertPopup& BuildNetworkAlertPopup(engine::RectTransform& popups);
Scene::MainScene::UI::OfflineEarningPopup& BuildOfflineEarningPopup(engine::RectTransform& popups);
Scene::MainScene::UI::OfflineEarningNotificationPopup& BuildOfflineEarningNotificationPopup(
    engine::RectTransform& popups);
UI::GDPRPopup& BuildGdprPopup(engine::RectTransform& popups);

}  // namespace Zorvan::Content
