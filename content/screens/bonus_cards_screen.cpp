/*
 * Builds the card-picking screen in code and connects it to the results flow. The layout function
 * creates the objects under the panel and stores pointers to them in the panel's and the cards'
 * fields, which is all their behaviour has to work with. Siblings are created from back to front:
 * backdrop, banner, cards, modal, then the zoom spot and buttons. The host function then adds the
 * routes, registers the panel and gives the win panel a way to open it, so the win panel has to be
 * in the manager's list by then.
 */
#include "content/screens/bonus_cards_screen.h"

#include <string>

#include "content/screens/results_screen_parts.h"
#include "content/screens/reward_looks.h"
#include "content/screens/screen_host.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_mask.h"
#include "screens/results/win_panel.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::Screens {

namespace {

using engine::RectTransform;
using engine::Vec2;
using namespace Zorvan::UI;
using Zorvan::Scene::MainScene::UI::BonusCardsPanel;

// Shared by the slots, the tap buttons and the zoom spot, so a card flown to the spot finds a
// rectangle of its own size.
constexpr Vec2 kCardSize{300.f, 440.f};

// Builds one card in two layers: the slot keeps the place in the row, and the look inside it is
// what the animator and the card's transform field refer to. The index sets the position, the
// object names and the card's own button index, so the three agree.
BonusCard& MakeCard(RectTransform& row, int index) {
    const engine::UiPalette& p = Kit::Style(row).palette;
    RectTransform& slot = engine::CreateUiObject(row, "CardSlot" + std::to_string(index));
    // Indices 0, 1 and 2 give x = -340, 0 and 340. With cards 300 wide that leaves gaps of 40 and
    // a total width of 980, inside the row's 1040.
    slot.Place({0.5f, 0.5f}, {(index - 1) * 340.f, 0.f}, kCardSize);
    auto& card = slot.object().AddComponent<BonusCard>();
    card.m_btnIndex = index;
    card.m_cardParentRect = &slot;
    CardLook look = MakeCardLook(slot, p);
    card.m_cardTfm = &look.card;
    card.m_cardAnimator = &look.animator;
    for (engine::Object* face : look.faces) {
        card.m_frontFaceGOArray.emplace_back(face);
    }
    card.m_itemImg = &look.itemImage;
    card.m_gemValueTxtArray = {&look.smallAmount, &look.bigAmount};

    // The tap button is a child of the card, not of the slot, so its touch area follows the card
    // when that moves.
    PushButton& tap = Kit::MakePushButton(
        look.card, "Card" + std::to_string(index) + "Btn",
        {.kind = engine::ButtonKind::Secondary, .label = "", .icon = "", .size = kCardSize});
    tap.rectTransform().StretchToParent();
    // The button only supplies the touch area here; the card's faces are the picture.
    HideButtonFace(tap);
    card.m_mainCardPushBtn = &tap;

    // This one hangs on the slot, so it keeps its place below the card whatever the card's own
    // transform does.
    PushButton& more = Kit::MakePushButton(
        slot, "AnotherCard" + std::to_string(index) + "Btn",
        {.kind = engine::ButtonKind::Rewarded, .label = "TAKE", .icon = "video", .size = {300.f, 120.f}});
    more.rectTransform().Place({0.5f, 0.f}, {0.f, -140.f}, {300.f, 120.f});
    more.m_adButton = true;
    card.m_AnotherCardFreeRVBtn = &more;
    card.m_AnotherCardFreeRVBtnRect = &more.rectTransform();
    return card;
}

}  // namespace

// Returns the panel unregistered and without routes; the caller adds both.
BonusCardsPanel& BuildBonusCardsScreen(RectTransform& panels) {
    const engine::UiPalette& p = Kit::Style(panels).palette;
    auto& bonus = Kit::MakePanel<BonusCardsPanel>(panels, "BonusCardsPanel");
    Kit::MakeDecor(engine::RequireRectTransform(bonus.object()), "Backdrop", "gradient", p.background)
        .rectTransform()
        .StretchToParent();
    RectTransform& safe = Kit::SafeArea(bonus);

    // The banner grows from nothing to hold the cards.
    RectTransform& mask = engine::CreateUiObject(safe, "Banner");
    // The mask clips only its own children, here the tinted back. The cards sit in a separate row
    // beside it, so resizing the banner neither clips nor moves them.
    mask.Place({0.5f, 0.5f}, {0.f, 80.f}, {1080.f, 900.f});
    mask.object().AddComponent<engine::RectMask>();
    Kit::MakeDecor(mask, "Back", "white", engine::Color(1.f, 1.f, 1.f, 0.1f))
        .rectTransform()
        .StretchToParent();
    bonus.m_bannerMaskRectTfm = &mask;
    Kit::MakeLabel(safe, "Title", "PICK A CARD", 90.f, p.coin)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -260.f}, {900.f, 130.f});
    RectTransform& row = engine::CreateUiObject(safe, "Cards");
    row.Place({0.5f, 0.5f}, {0.f, 120.f}, {1040.f, 600.f});
    // Filled in index order, so a card's position in the array equals its button index.
    for (int i = 0; i < 3; ++i) {
        bonus.m_bonusCardArray.emplace_back(&MakeCard(row, i));
    }

    // The zoom: a dark modal over everything and the spot a chosen card flies to.
    engine::UiImage& modal =
        Kit::MakeDecor(safe, "ZoomModal", "white", engine::Color(0.02f, 0.03f, 0.1f, 0.75f));
    // Negative margins push the modal 400 units past the safe area on each side, so the strips
    // outside it are darkened too.
    modal.rectTransform().StretchToParent({-400.f, -400.f, -400.f, -400.f});
    // The modal catches touches, which keeps the cards behind it from being pressed while it is
    // up. The zoom buttons are created after it and stay reachable.
    modal.raycastTarget = true;
    bonus.m_zoomModal = &modal;
    RectTransform& spot = engine::CreateUiObject(safe, "ZoomSpot");
    spot.Place({0.5f, 0.5f}, {0.f, 150.f}, kCardSize);
    bonus.m_zoomedCardParent = &spot;
    // The place in this list becomes the index in the reveal array: 0 rewarded, 1 coin, 2 accent.
    // Reordering it changes which colour an index plays.
    const std::array<engine::Color, 3> revealColors = {p.rewarded, p.coin, p.accent};
    for (int i = 0; i < 3; ++i) {
        bonus.m_revealPSArray.emplace_back(
            &Kit::MakeBurst(spot, "RevealFX" + std::to_string(i), {.count = 30, .color = revealColors[i]}));
    }
    bonus.m_claimPS = &Kit::MakeBurst(spot, "ClaimFX", {.count = 40, .color = p.coin});

    // Get (and, for an item, equip) under the zoomed card.
    RectTransform& zoomButtons = engine::CreateUiObject(safe, "ZoomButtons");
    zoomButtons.Place({0.5f, 0.f}, {0.f, 330.f}, {900.f, 320.f});
    bonus.m_zoomBtnContainerRect = &zoomButtons;
    // One group over both buttons lets them fade and stop taking input together.
    bonus.m_zoomBtnCanvasGroup = &zoomButtons.object().AddComponent<engine::CanvasGroup>();
    PushButton& get = Kit::MakePushButton(
        zoomButtons, "GetBtn",
        {.kind = engine::ButtonKind::Primary, .label = "GET", .icon = "", .size = {520.f, 160.f}});
    get.rectTransform().Place({0.5f, 1.f}, {0.f, 0.f}, {520.f, 160.f});
    bonus.m_getBtn = &get;
    PushButton& equip = Kit::MakePushButton(
        zoomButtons, "AutoEquipBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "EQUIP", .icon = "", .size = {360.f, 110.f}});
    equip.rectTransform().Place({0.5f, 0.f}, {0.f, 0.f}, {360.f, 110.f});
    engine::UiImage& tick = Kit::MakeIcon(equip.rectTransform(), "Tick", "check", p.primary);
    tick.rectTransform().Place({1.f, 0.5f}, {-20.f, 0.f}, {70.f, 70.f});
    bonus.m_autoEquipBtn = &equip;
    // The tick is handed over as an object of its own, so it can be switched on and off without
    // touching the button.
    bonus.m_autoEquipTickGO = &tick.object();

    PushButton& next = Kit::MakePushButton(
        safe, "ContinueBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "CONTINUE", .icon = "", .size = {460.f, 130.f}});
    next.rectTransform().Place({0.5f, 0.f}, {0.f, 160.f}, {460.f, 130.f});
    bonus.m_continueBtn = &next;
    // A button without texts gives a null pointer here instead of a read from an empty list.
    bonus.m_continueBtnText = next.m_texts.empty() ? nullptr : next.m_texts.front().get();
    return bonus;
}

}  // namespace Zorvan::Content::Screens

namespace Zorvan::Content {

// Call it after the win panel has been added to the manager: the loop looks through the panels
// present now, and without a win panel the route is simply never set.
void BuildBonusCardsPanel(ScreenHost& host) {
    using Scene::MainScene::UI::BonusCardsPanel;
    BonusCardsPanel& cards = Screens::BuildBonusCardsScreen(host.panels());
    cards.m_routes = MainSceneResultRoutes();
    host.Register(cards);
    // The win panel leads here after a collect when the cards are on.
    for (const auto& panel : host.ui().m_panels) {
        if (auto* win = dynamic_cast<Scene::MainScene::UI::WinPanel*>(panel.get())) {
            // The lambda captures nothing and works on the manager passed to it, so it holds no
            // reference to this host. Init runs on the panel that OpenPanel returns, so the cards
            // are set up anew at each opening.
            win->m_routes.openBonusCards = [](UI::AUIManager& ui) {
                ui.OpenPanel<BonusCardsPanel>(0.f, false, true, false, false, false).Init();
            };
        }
    }
}

}  // namespace Zorvan::Content
