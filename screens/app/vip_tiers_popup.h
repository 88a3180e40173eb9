// VIPTiersPopup: sells the no-ads purchase and the VIP subscription.
//
// Each button shows the store's price and asks the store for its product; the store's
// answer closes the busy overlay, and a success opens the NoAdsPurchasedPopup. Owning
// no-ads itself arrives through the store's product report (ApplicationManager), after
// which the page shows the already-purchased marker instead of the no-ads button. While
// the popup is up the money bar is hidden. With no store to talk to, the buttons read
// "UNAVAILABLE" and take no clicks, and a request fails at once rather than leaving the
// player behind a busy overlay nothing will close. Fields the template
// sets: the two product identifiers, both buttons, the marker and the VIP reward text.
#pragma once

#include <string>

#include "app/purchasing/purchase_event.h"
#include "engine/canvas/text.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "ui/closable_popup.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class VIPTiersPopup : public Zorvan::UI::AClosablePopup {
  public:
    static constexpr const char* kUnavailable = "UNAVAILABLE";

    std::string m_noAdsProductString;
    engine::Ref<Zorvan::UI::PushButton> m_noAdsBtn;
    engine::Ref<engine::Object> m_noAdsAlreadyPurchasedGO;
    std::string m_vipProductString;
    engine::Ref<Zorvan::UI::PushButton> m_vipBtn;
    engine::Ref<engine::Text> m_vipSoftTxt;

    void OnClickNoAds();
    void OnClickVIP();
    void OnPurchased(const PurchasingManagement::PurchaseEvent& IAPEvent);
    void UpdatePage();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void SetPrice(Zorvan::UI::PushButton& button, const std::string& productId);
    void Purchase(const std::string& productId);

    engine::Subscription m_noAdsClicked, m_vipClicked, m_vipBought;
};

}  // namespace Zorvan::Scene::MainScene::UI
