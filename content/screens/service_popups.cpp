// Registers the service popups with the main scene's host, and makes the rating popup
// the face of the platform's rating prompt.
#include "content/screens/service_popups.h"

#include "app/application_manager.h"
#include "content/screens/screen_host.h"
#include "engine/platform/platform.h"
#include "screens/app/gdpr_popup.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/app/network_alert_popup.h"
#include "screens/app/no_ads_purchased_popup.h"
#include "screens/app/offline_earning_notification_popup.h"
#include "screens/app/offline_earning_popup.h"
#include "screens/app/rating_popup.h"
#include "screens/app/restore_purchase_popup.h"
#include "screens/app/settings_popup.h"
#include "screens/app/vip_tiers_popup.h"
#include "screens/menu/main_panel.h"

namespace Zorvan::Content {

void BuildServicePopups(ScreenHost& host) {
    engine::RectTransform& layer = host.popups();
    Scene::MainScene::UI::SettingsPopup& settings = BuildSettingsPopup(layer);
    host.Register(settings);
    // The home panel shows the player's name: it reads a new one as soon as it is set.
    if (auto* home = dynamic_cast<Scene::MainScene::UI::MainPanel*>(host.ui().m_homePanel.get())) {
        settings.onNameSet.Add(home, &Scene::MainScene::UI::MainPanel::UpdatePlayerInfos);
    }
    host.Register(BuildVipTiersPopup(layer));
    host.Register(BuildNoAdsPurchasedPopup(layer));
    host.Register(BuildRestorePurchasePopup(layer));
    host.Register(BuildOfflineEarningPopup(layer));
    host.Register(BuildOfflineEarningNotificationPopup(layer));
    host.Register(BuildNetworkAlertPopup(layer));
    Scene::MainScene::UI::RatingPopup& rating = BuildRatingPopup(layer);
    host.Register(rating);
    BuildGdprPopup(layer);

    engine::RatingPrompt* prompt = nullptr;
    if (ApplicationManager* app = ApplicationManager::singleton()) {
        prompt = app->m_rateBoxPrefab;
    }
    if (prompt == nullptr) {
        prompt = &layer.world().Get<engine::Platform>().ratingPrompt;
    }
    prompt->SetAlertAdapter(rating.AlertAdapter());
}

}  // namespace Zorvan::Content
