// The VIP popup: the no-ads purchase (or its purchased marker) above the VIP
// subscription with its coin reward.
#include "screens/app/vip_tiers_popup.h"

#include "app/application_manager.h"
#include "content/screens/popup_parts.h"
#include "content/screens/service_popups.h"

namespace Zorvan::Content {

using Scene::MainScene::UI::VIPTiersPopup;
namespace Kit = UI::Kit;

namespace {
// The store's identifier of the VIP subscription.
constexpr const char* kVipProductId = "com.zorvancrew.gametemplate.vip";
}  // namespace

// Builds the popup under `popups`, filling the card from top to bottom. Offsets are measured from
// the middle of the card's top edge, so a larger negative y sits lower. The popup's fields are the
// link to its own logic: a control created here without a matching `m_` assignment is only
// decoration to it.
template <>
VIPTiersPopup& BuildPopupLayout<VIPTiersPopup>(engine::RectTransform& popups) {
    auto parts = Kit::MakePopup<VIPTiersPopup>(popups, "VIPTiersPopup", {900.f, 1300.f}, "GO VIP");
    VIPTiersPopup& popup = parts.popup;
    engine::RectTransform& card = parts.card;
    const engine::UiPalette& c = Kit::Style(card).palette;
    popup.m_closeButton = &PopupParts::CloseButton(card);
    // Taken from ApplicationManager and not spelled out again, so the popup and the application
    // name the same product.
    popup.m_noAdsProductString = ApplicationManager::kNoAdsProductId;
    popup.m_vipProductString = kVipProductId;

    // No ads.
    Kit::MakeIcon(card, "NoAdsIcon", "ban", c.danger)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -190.f}, {120.f, 120.f});
    Kit::MakeMessage(card, "NoAdsText", "NO MORE ADS, EVER", {0.f, -290.f}, {760.f, 70.f});
    UI::PushButton& noAds = Kit::MakePushButton(
        card, "NoAdsBtn",
        {.kind = engine::ButtonKind::Vip, .label = "BUY", .icon = "", .size = {520.f, 140.f}});
    // The same anchor, offset and size as the purchased marker below, so one can stand in for the
    // other without moving the rest. Change both together.
    noAds.rectTransform().Place({0.5f, 1.f}, {0.f, -400.f}, {520.f, 140.f});
    popup.m_noAdsBtn = &noAds;
    engine::RectTransform& owned = engine::CreateUiObject(card, "NoAdsAlreadyPurchased");
    owned.Place({0.5f, 1.f}, {0.f, -400.f}, {520.f, 140.f});
    Kit::MakeIcon(owned, "Tick", "check", c.primary)
        .rectTransform()
        .Place({0.f, 0.5f}, {40.f, 0.f}, {90.f, 90.f});
    // The inset of 130 leaves room for the tick, which is 90 wide and placed 40 from the left
    // edge.
    Kit::MakeLabel(owned, "Text", "PURCHASED", 52.f, c.primaryDark)
        .rectTransform()
        .StretchToParent(engine::Vec4(130.f, 0.f, 0.f, 0.f));
    // The parent object is handed over because the tick and the text are its children: acting on
    // it reaches both.
    popup.m_noAdsAlreadyPurchasedGO = &owned.object();

    Kit::MakeDecor(card, "Divider", "white", c.panelAlt)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -545.f}, {760.f, 8.f});

    // VIP.
    Kit::MakeIcon(card, "VipIcon", "diamond", c.vip)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -680.f}, {140.f, 140.f});
    Kit::MakeMessage(card, "VipText", "5X COINS ON EVERY WIN", {0.f, -800.f}, {760.f, 70.f});
    engine::RectTransform& reward = engine::CreateUiObject(card, "VipReward");
    reward.Place({0.5f, 1.f}, {0.f, -910.f}, {520.f, 110.f});
    Kit::MakeDecor(reward, "Coin", "coin", engine::Color::White())
        .rectTransform()
        .Place({0.f, 0.5f}, {60.f, 0.f}, {100.f, 100.f});
    // "+0" only fills the space: the layout does not know the reward, and the popup reaches the
    // label through m_vipSoftTxt.
    engine::Text& softText = Kit::MakeLabel(reward, "VipSoftTxt", "+0", 70.f, c.coinDark);
    softText.rectTransform().StretchToParent(engine::Vec4(130.f, 0.f, 0.f, 0.f));
    popup.m_vipSoftTxt = &softText;
    UI::PushButton& vip = Kit::MakePushButton(
        card, "VipBtn",
        {.kind = engine::ButtonKind::Vip, .label = "BUY", .icon = "diamond", .size = {520.f, 150.f}});
    vip.rectTransform().Place({0.5f, 1.f}, {0.f, -1080.f}, {520.f, 150.f});
    popup.m_vipBtn = &vip;
    return popup;
}

}  // namespace Zorvan::Content
