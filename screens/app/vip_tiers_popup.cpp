/*
 * The page sells two products through one path: a click goes to Purchase, which locks the page and
 * asks the store, and OnPurchased unlocks it and reacts to the outcome. Which no-ads control shows
 * depends on the saved flag alone. UpdatePage reads that flag on opening, after a successful
 * purchase and when onVipBought fires.
 */
#include "screens/app/vip_tiers_popup.h"

#include "app/application_manager.h"
#include "app/purchasing/purchasing_manager.h"
#include "screens/app/no_ads_purchased_popup.h"
#include "ui/currency/money_top_canvas.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene::UI {

using PurchasingManagement::PurchaseEvent;

void VIPTiersPopup::OnCreate() {
    AClosablePopup::OnCreate();
    m_noAdsClicked = m_noAdsBtn->onClick.Subscribe([this] { OnClickNoAds(); });
    m_vipClicked = m_vipBtn->onClick.Subscribe([this] { OnClickVIP(); });
    // No-ads can be granted while the page is up (a store reporting it late).
    m_vipBought = ApplicationManager::onVipBought.Subscribe([this] {
        // A hidden page can skip this, since OnEnable calls UpdatePage the next time it opens.
        if (isActiveAndEnabled()) {
            UpdatePage();
        }
    });
    if (engine::Text* reward = m_vipSoftTxt.get()) {
        std::string caption = "+";
        // A configured reward of 500 reads "+500".
        caption += std::to_string(ApplicationManager::config().meta.vipSoftReward);
        reward->SetText(caption);
    }
    // Prices are read once, at creation, and are not refreshed when the page is opened again.
    SetPrice(*m_noAdsBtn, m_noAdsProductString);
    SetPrice(*m_vipBtn, m_vipProductString);
}

void VIPTiersPopup::SetPrice(Zorvan::UI::PushButton& button, const std::string& productId) {
    // Without a store there is no price to show and nothing to buy.
    if (!PurchasingManager::havePurchasingAgent()) {
        button.SetText(kUnavailable);
        button.SetIsInteractable(false);
        return;
    }
    button.SetText(PurchasingManager::getProductPriceString(productId));
}

void VIPTiersPopup::OnDestroy() {
    m_noAdsClicked.Reset();
    m_vipClicked.Reset();
    m_vipBought.Reset();
    AClosablePopup::OnDestroy();
}

void VIPTiersPopup::OnEnable() {
    AClosablePopup::OnEnable();
    UpdatePage();
    // Lifts a lock left by a purchase that was still unanswered when the page was last closed.
    SetCanClick(true);
    if (Zorvan::UI::AUIManager* ui = UIManager()) {
        ui->HideTopCanvas<MoneyTopCanvas>();
    }
}

void VIPTiersPopup::OnDisable() {
    // Read before the base class runs its own disabling. The money bar returns only when the popup
    // merely closes, not when it is being torn down.
    const bool leaving = destroying() || object().destroying();
    AClosablePopup::OnDisable();
    if (Zorvan::UI::AUIManager* ui = UIManager(); ui != nullptr && !leaving) {
        ui->ShowTopCanvas<MoneyTopCanvas>();
    }
}

void VIPTiersPopup::UpdatePage() {
    const bool noAds = gameData().noAds();
    // The button and the marker are driven by the same flag in opposite directions, so they never
    // show together.
    m_noAdsBtn->object().SetActive(!noAds);
    if (engine::Object* marker = m_noAdsAlreadyPurchasedGO.get()) {
        marker->SetActive(noAds);
    }
}

void VIPTiersPopup::OnClickNoAds() {
    Purchase(m_noAdsProductString);
}

void VIPTiersPopup::OnClickVIP() {
    Purchase(m_vipProductString);
}

void VIPTiersPopup::Purchase(const std::string& productId) {
    // Locked before the store is asked, so a second click cannot start another request;
    // OnPurchased unlocks on every outcome.
    SetCanClick(false);
    if (!PurchasingManager::havePurchasingAgent()) {
        // No store: nothing would ever answer, so the request fails here and now.
        OnPurchased(PurchaseEvent(PurchaseEvent::Status::Fail, productId));
        return;
    }
    // The store may answer after this popup is gone, so the callback tests the reference before
    // using it.
    engine::Ref<VIPTiersPopup> self(this);
    PurchasingManager::PurchaseProduct(productId, [self](const PurchaseEvent& e) {
        if (self) {
            self->OnPurchased(e);
        }
    });
    if (Zorvan::UI::AUIManager* ui = UIManager()) {
        ui->OpenProcessingPopup("Opening Store");
    }
}

void VIPTiersPopup::OnPurchased(const PurchaseEvent& IAPEvent) {
    Zorvan::UI::AUIManager* ui = UIManager();
    if (ui != nullptr) {
        ui->CloseProcessingPopup();
    }
    SetCanClick(true);
    if (IAPEvent.type() == PurchaseEvent::Status::Success) {
        if (ui != nullptr) {
            ui->OpenPopup<NoAdsPurchasedPopup>();
        }
        // The no-ads button gives way to the marker here only if the flag is already set; if the
        // store reports ownership later, the onVipBought subscription does it.
        UpdatePage();
    }
}

}  // namespace Zorvan::Scene::MainScene::UI
