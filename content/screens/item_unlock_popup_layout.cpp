// The item popup: the item's picture (or the coin gift) on a card, the auto-equip tick,
// and the claim buttons stacked at one place with the late "Lose it" under them. The
// popup animates its own modal and card, so the kit's transition is switched off.
#include "content/screens/screen_host.h"
#include "screens/results/item_unlock_popup.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

// Builds every variant of the popup at once, item or coins, ordinary or offer, and each kind of
// claim. The popup gets a pointer to each alternative, so showing one means switching objects on
// and off and nothing is created later.
void BuildItemUnlockPopup(ScreenHost& host) {
    using namespace UI::Kit;
    using Scene::MainScene::UI::ItemUnlockPopup;
    const engine::UiStyle& style = Style(host.popups());
    const engine::UiPalette& c = style.palette;
    auto parts = MakePopup<ItemUnlockPopup>(host.popups(), "ItemUnlockPopup", {880.f, 1160.f}, "New item!");
    ItemUnlockPopup& popup = parts.popup;
    parts.transition.SetEnabled(false);
    // The bundle returned by MakePopup is a local, so storing these addresses relies on its
    // members being references to scene objects.
    popup.m_modalImg = &parts.dim;
    popup.m_mainContainerRectTfm = &parts.card;
    engine::RectTransform& card = parts.card;
    popup.m_classicTitleGO = &parts.title.object();
    // Given the same parent as the ordinary title, so both occupy the same banner. The popup holds
    // the two objects separately because only one of them should be visible at a time.
    engine::Text& offerTitle = MakeLabel(*parts.title.rectTransform().parentRect(), "OneTimeOfferTitle",
                                         "Today's offer", style.type.subtitle, c.textLight);
    offerTitle.rectTransform().StretchToParent(engine::Vec4(30.f, 8.f, 30.f, 8.f));
    popup.m_oneTimeOfferTitleGO = &offerTitle.object();
    popup.m_openPS = &MakeBurst(card, "OpenBurst", {.count = 26, .color = c.accent});

    engine::UiImage& plate = MakeDecor(card, "Plate", "circle", c.panelAlt);
    plate.rectTransform().Place({0.5f, 1.f}, {0.f, -170.f}, {400.f, 400.f});
    engine::UiImage& icon = engine::CreateImage(plate.rectTransform(), "Icon", "icon-car", c.secondary);
    icon.preserveAspect = true;
    // Insets of 50 leave a picture of 300 on the plate of 400. preserveAspect keeps a sprite that
    // is not square from being stretched to fill it.
    icon.rectTransform().StretchToParent(engine::Vec4(50.f));
    popup.m_icon = &icon;
    engine::RectTransform& coins = engine::CreateUiObject(card, "SoftCurrencyContainer");
    coins.Place({0.5f, 1.f}, {0.f, -290.f}, {480.f, 160.f});
    popup.m_softCurrencyContainer = &coins.object();
    CurrencyCounter& gift = MakeCounter(coins, "GiftCounter", "coin", {480.f, 160.f});
    // Ties the counter to its container, so a later change of the container's size carries over to
    // it.
    engine::RequireRectTransform(gift.object()).StretchToParent();
    popup.m_softCounter = &gift;
    popup.m_claimPS = &MakeBurst(card, "ClaimBurst", {.count = 30, .color = c.coin});

    UI::PushButton& equip = MakePushButton(
        card, "ItemUnlockPopup_ShopType_autoEquipBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "Equip", .icon = "", .size = {380.f, 100.f}});
    equip.rectTransform().Place({0.5f, 1.f}, {0.f, -620.f}, {380.f, 100.f});
    popup.m_autoEquipBtn = &equip;
    engine::UiImage& tick = MakeIcon(equip.rectTransform(), "Tick", "check", c.primary);
    // Inside the button, clear of its centred label, like a check box's mark.
    tick.rectTransform().Place({0.f, 0.5f}, {50.f, 0.f}, {64.f, 64.f});
    // Held as an object of its own, so the mark can be switched while the button under it stays
    // visible.
    popup.m_tickAutoEquipGO = &tick.object();

    // The fixed offset of 260 puts all three claim buttons on the same spot, so two active ones
    // would cover each other. The returned pointer stays valid because the button belongs to the
    // scene and not to this lambda.
    const auto claim = [&](const char* name, engine::ButtonKind kind, const char* label, const char* icon) {
        return &MakeFooterButton(card, name,
                                 {.kind = kind, .label = label, .icon = icon, .size = {600.f, 160.f}}, 260.f);
    };
    popup.m_simpleClaimBtn = claim("SimpleClaimBtn", engine::ButtonKind::Primary, "CLAIM", "check");
    popup.m_claimRVBtn =
        claim("ItemUnlockPopup_ShopType_ClaimBtn_RV", engine::ButtonKind::Rewarded, "CLAIM", "film");
    // Marks only the claim paid for with a video; the simple and VIP claims keep the default.
    popup.m_claimRVBtn->m_adButton = true;
    popup.m_claimVIPBtn =
        claim("ItemUnlockPopup_ShopType_ClaimBtn_VIP", engine::ButtonKind::Vip, "CLAIM", "certificate");
    // Stands 160 units below the claim buttons, and at a height of 100 it stays clear of their
    // 160.
    popup.m_loseItBtn = &MakeFooterButton(
        card, "ItemUnlockPopup_ShopType_NoThanksBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "Lose it", .size = {380.f, 100.f}}, 100.f);
    host.Register(popup);
}

}  // namespace Zorvan::Content
