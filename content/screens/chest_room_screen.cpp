/*
 * Builds the chest room in code and connects it to the results flow. The layout function creates
 * the reward banner, the chest grid, the two sets of keys and the exit buttons, and stores
 * pointers to them in the panel, which drives them from there. Parts that have to move or fade on
 * their own get a separate container, often with a canvas group. The host function adds the
 * routes, registers the panel and hooks it to the win panel, which has to be in the manager's list
 * already.
 */
#include "content/screens/chest_room_screen.h"

#include <memory>
#include <string>

#include "content/screens/results_screen_parts.h"
#include "content/screens/reward_looks.h"
#include "content/screens/screen_host.h"
#include "engine/canvas/canvas_group.h"
#include "screens/results/win_panel.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content::Screens {

namespace {

using engine::RectTransform;
using engine::Vec2;
using namespace Zorvan::UI;
using Zorvan::Scene::MainScene::UI::ChestRoomPanel;

// A chest: the body, the lid that lifts and the reward that pops out of it, played by
// the chest's animator ("idle", "open_coins", "open_skin").
ChestBehaviour& MakeChest(RectTransform& grid, int index, Vec2 at) {
    // The whole chest is one button: the behaviour sits on the button's own object, and the art is
    // placed inside it.
    const engine::UiPalette& p = Kit::Style(grid).palette;
    PushButton& button = Kit::MakePushButton(
        grid, "Chest" + std::to_string(index),
        {.kind = engine::ButtonKind::Secondary, .label = "", .icon = "", .size = {250.f, 230.f}});
    RectTransform& rt = button.rectTransform();
    rt.Place({0.5f, 0.5f}, at, {250.f, 230.f});
    // Done before the chest's look is added, so at this point the button holds nothing but its own
    // parts.
    HideButtonFace(button);
    // The art goes under the button's animated transform when there is one, so it moves with the
    // press animation; otherwise it hangs directly on the button.
    ChestLook look = MakeChestLook(button.m_animationTransform ? *button.m_animationTransform : rt, p);
    auto& chest = button.object().AddComponent<ChestBehaviour>();
    chest.m_button = &button;
    chest.m_coinsText = &look.coinsText;
    chest.m_skinImage = &look.skinImage;
    chest.m_animator = &look.animator;
    return chest;
}

}  // namespace

// Returns the panel unregistered and without routes; the caller adds both. Siblings are created
// from back to front, so the intro keys come after the chests in order to lie over them.
ChestRoomPanel& BuildChestRoomScreen(RectTransform& panels) {
    const engine::UiPalette& p = Kit::Style(panels).palette;
    auto& room = Kit::MakePanel<ChestRoomPanel>(panels, "ChestRoomPanel");
    Kit::MakeDecor(engine::RequireRectTransform(room.object()), "Backdrop", "gradient", p.background)
        .rectTransform()
        .StretchToParent();
    RectTransform& safe = Kit::SafeArea(room);

    // The best reward of the room, top.
    RectTransform& best = engine::CreateUiObject(safe, "BestReward");
    best.Place({0.5f, 1.f}, {0.f, -230.f}, {820.f, 260.f});
    room.m_bestRewardRectTfm = &best;
    // The rectangle is for moving the banner and the group for fading it with everything inside.
    room.m_bestRewardCanvasGroup = &best.object().AddComponent<engine::CanvasGroup>();
    Kit::MakeDecor(best, "Back", "panel", p.backgroundLight).rectTransform().StretchToParent();
    Kit::MakeLabel(best, "Title", "BEST REWARD", 58.f, p.coin)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -55.f}, {700.f, 80.f});
    // Coins and skin share the lower part of the banner as two alternatives, each with its own
    // holder object. The coin holder is this container, so the icon and the amount are shown or
    // hidden together.
    RectTransform& coins = engine::CreateUiObject(best, "Coins");
    coins.Place({0.5f, 0.f}, {0.f, 25.f}, {600.f, 120.f});
    Kit::MakeDecor(coins, "Coin", "coin", p.coin)
        .rectTransform()
        .Place({0.f, 0.5f}, {90.f, 0.f}, {100.f, 100.f});
    room.m_coinsRewardText = &Kit::MakeLabel(coins, "Amount", "0", 86.f, p.textLight);
    room.m_coinsRewardText->rectTransform().Place({0.5f, 0.5f}, {60.f, 0.f}, {420.f, 110.f});
    room.m_coinsRewardHolder = &coins.object();
    engine::UiImage& skin = Kit::MakeDecor(best, "Skin", "white", engine::Color::White());
    // Skin pictures may have other proportions than the square box, so they are fitted into it
    // rather than stretched.
    skin.preserveAspect = true;
    skin.rectTransform().Place({0.5f, 0.f}, {0.f, 15.f}, {130.f, 130.f});
    room.m_skinRewardImage = &skin;
    // The skin is a single image, so its own object serves as the holder.
    room.m_skinRewardHolder = &skin.object();
    engine::UiImage& check = Kit::MakeIcon(best, "Check", "check", p.primary);
    check.rectTransform().Place({1.f, 1.f}, {-60.f, -60.f}, {110.f, 110.f});
    room.m_bestRewardCheck = &check;

    // The chests on their banner, three by three.
    RectTransform& banner = engine::CreateUiObject(safe, "ChestBanner");
    banner.Place({0.5f, 0.5f}, {0.f, 40.f}, {1000.f, 900.f});
    Kit::MakeDecor(banner, "Back", "panel", engine::Color(1.f, 1.f, 1.f, 0.12f))
        .rectTransform()
        .StretchToParent();
    room.m_chestBannerRctTfm = &banner;
    // The grid has the banner's place and size but is its sibling, so moving or resizing the
    // banner leaves the chests where they are.
    RectTransform& grid = engine::CreateUiObject(safe, "Chests");
    grid.Place({0.5f, 0.5f}, {0.f, 40.f}, {1000.f, 900.f});
    for (int i = 0; i < 9; ++i) {
        // Columns run left to right and rows top to bottom: chest 0 lands at (-300, 280), chest 5
        // at (300, 0) and chest 8 at (300, -280). Integer division picks the row. Steps of 300 and
        // 280 against a chest of 250 by 230 leave gaps of 50 both ways.
        const Vec2 at((i % 3 - 1) * 300.f, (1 - i / 3) * 280.f);
        room.m_chestBehaviours.emplace_back(&MakeChest(grid, i, at));
    }

    // The intro keys over the chests, and the keys left, below them.
    RectTransform& intro = engine::CreateUiObject(safe, "IntroKeys");
    intro.Place({0.5f, 0.5f}, {0.f, 40.f}, {900.f, 300.f});
    room.m_introKeyCanvasGroup = &intro.object().AddComponent<engine::CanvasGroup>();
    // The intro keys cover the middle of the grid; without this the group would take touches meant
    // for the chests under it.
    room.m_introKeyCanvasGroup->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
        // The keys stand at x = -280, 0 and 280.
        room.m_introKeyArray.emplace_back(&MakeIntroKey(intro, i, {(i - 1) * 280.f, 0.f}, p));
    }
    RectTransform& keys = engine::CreateUiObject(safe, "Keys");
    keys.Place({0.5f, 0.f}, {0.f, 300.f}, {600.f, 150.f});
    room.m_keyContainerRectTfm = &keys;
    // Separate from the intro's group, so one set of keys can fade while the other stays.
    room.m_keyContainerCanvasGroup = &keys.object().AddComponent<engine::CanvasGroup>();
    Kit::MakeDecor(keys, "Back", "pill", engine::Color(0.f, 0.f, 0.f, 0.25f))
        .rectTransform()
        .StretchToParent();
    for (int i = 0; i < 3; ++i) {
        engine::UiImage& key = Kit::MakeIcon(keys, "Key" + std::to_string(i), "key", p.gem);
        // Offsets of -160, 0 and 160 with icons 110 wide make a row of 430 inside the 600 of the
        // pill.
        key.rectTransform().Place({0.5f, 0.5f}, {(i - 1) * 160.f, 0.f}, {110.f, 110.f});
        // Stored left to right, so index 0 is the leftmost key.
        room.m_keyRectTfmArray.emplace_back(&key.rectTransform());
    }

    // More keys (once, a rewarded button) or leave.
    RectTransform& buttons = engine::CreateUiObject(safe, "Buttons");
    buttons.Place({0.5f, 0.f}, {0.f, 120.f}, {900.f, 400.f});
    room.m_btnContainerRectTfm = &buttons;
    // Both buttons fade through this group, independently of the key row.
    room.m_btnContainerCanvasGroup = &buttons.object().AddComponent<engine::CanvasGroup>();
    PushButton& more = Kit::MakePushButton(
        buttons, "RewardedKeysButton",
        {.kind = engine::ButtonKind::Rewarded, .label = "+3 KEYS", .icon = "video", .size = {620.f, 170.f}});
    more.rectTransform().Place({0.5f, 1.f}, {0.f, -40.f}, {620.f, 170.f});
    more.m_adButton = true;
    room.m_rewardedKeysButton = &more;
    PushButton& leave = Kit::MakePushButton(
        buttons, "NoThanksBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "NO, THANKS", .icon = "", .size = {460.f, 130.f}});
    leave.rectTransform().Place({0.5f, 0.f}, {0.f, 40.f}, {460.f, 130.f});
    room.m_noThanksBtn = &leave;
    return room;
}

}  // namespace Zorvan::Content::Screens

namespace Zorvan::Content {

// Call it after the win panel has been added to the manager; the loop sees only the panels present
// now, and the route stays unset if there is none.
void BuildChestRoomPanel(ScreenHost& host) {
    using Scene::MainScene::UI::ChestRoomPanel;
    ChestRoomPanel& room = Screens::BuildChestRoomScreen(host.panels());
    room.m_routes = MainSceneResultRoutes();
    host.Register(room);
    // The win panel leads here when three keys are held.
    for (const auto& panel : host.ui().m_panels) {
        // Panels of other types give null from the cast and are skipped.
        if (auto* win = dynamic_cast<Scene::MainScene::UI::WinPanel*>(panel.get())) {
            // Nothing is captured: the manager comes in as the argument, and the panel is looked
            // up by type when the route is used.
            win->m_routes.openChestRoom = [](UI::AUIManager& ui) {
                ui.OpenPanel<ChestRoomPanel>(0.f, false, true, false, false, false);
            };
        }
    }
}

}  // namespace Zorvan::Content
