// The home screen: the player's plate and the keys at the top, the world's progression
// strip in the middle, the play button and the round menu buttons at the bottom.
#include "app/application_manager.h"
#include "content/screens/screen_host.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/linear_layout_group.h"
#include "engine/core/world.h"
#include "engine/vcam/virtual_camera.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/menu_camera_rig.h"
#include "screens/menu/main_panel.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

namespace {
using namespace UI::Kit;

// The home screen's shot of the level's car, live while the home screen shows.
engine::VirtualCamera& MainMenuCamera(engine::World& world) {
    // Created at the top level of the world and not under the panel, so hiding the panel's object
    // does not switch the camera off by itself.
    engine::Object& o = world.CreateObject("MainMenuCamera");
    auto& camera = o.AddComponent<engine::VirtualCamera>();
    camera.lens.fieldOfView = 50.f;
    camera.SetPriority(0);
    auto& fit = o.AddComponent<VCamera3DResizer>();
    fit.camera = &camera;
    // Copied from the lens, so the 50 degrees must be set first; a later change to the lens alone
    // would not reach the resizer.
    fit.targetFieldOfView = camera.lens.fieldOfView;
    o.AddComponent<MenuCameraRig>().m_camera = &camera;
    return camera;
}
using Scene::MainScene::UI::MainPanel;
// Also the number of world pictures listed below, but the two are independent: this one counts
// levels in a world.
constexpr int kDefaultWorldSize = 4;

// A world lasts as many levels as a theme does (the configuration's world size).
int WorldSize() {
    // The configuration is read only once the application object exists. A count of zero or less
    // also falls back to the default, so the strip has at least one slot: 6 gives 6, while 0 and
    // -1 give 4.
    if (!ApplicationManager::isInitialized()) {
        return kDefaultWorldSize;
    }
    const std::int32_t n = ApplicationManager::config().theme.levelCountBeforeNewTheme;
    return n > 0 ? n : kDefaultWorldSize;
}

// Creation order is the order on screen, since the row lays out its children one after another:
// current world, one slot per level, next world. Each slot adds one entry to four lists (layout
// element, stroke, fill, bonus icon), so index i means the same level in all of them.
LevelProgressionContainer& BuildProgressionStrip(engine::RectTransform& strip, const engine::UiPalette& c) {
    auto& progression = strip.object().AddComponent<LevelProgressionContainer>();
    const int slots = WorldSize();
    // The same number that drives the loop below, so the count the component works with matches
    // the length of its lists.
    progression.m_levelCountPerWorld = slots;
    auto& row = strip.object().AddComponent<engine::HorizontalLayoutGroup>();
    // With the default 4 levels, one slot at 50 and three at 30 take 140, the two world discs 100
    // and the five gaps 45: 285 of the strip's 320 units. A fifth level adds 39 and makes 324,
    // more than the strip holds.
    row.spacing = 9.f;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    row.childForceExpandWidth = false;
    // Called once before and once after the slots, so entry 0 of the preview list is the current
    // world and entry 1 the next one.
    const auto preview = [&](const char* name) {
        engine::UiImage& back = MakeDecor(strip, name, "circle", c.panel);
        back.preserveAspect = true;
        engine::LayoutElement& size = back.object().AddComponent<engine::LayoutElement>();
        size.minWidth = 0.f;
        size.preferredWidth = 50.f;
        engine::UiImage& picture = MakeDecor(back.rectTransform(), "Picture", "icon-globe", c.secondary);
        picture.preserveAspect = true;
        picture.rectTransform().StretchToParent(engine::Vec4(10.f));
        progression.m_worldPreviewImgArray.emplace_back(&picture);
    };
    preview("WorldNow");
    for (int i = 0; i < slots; ++i) {
        engine::UiImage& stroke = MakeDecor(strip, "Slot" + std::to_string(i), "pill-outline", c.textLight);
        // The slots are small, so the outline's border is drawn at 0.3 of its size; the fill uses
        // the same scale so that its rounded ends follow the outline.
        stroke.borderScale = 0.3f;
        // The slot's width is the strip's to set (30 or 50), whatever the outline's borders ask.
        engine::LayoutElement& size = stroke.object().AddComponent<engine::LayoutElement>();
        size.minWidth = 0.f;
        progression.m_levelLayoutElementArray.emplace_back(&size);
        progression.m_strokeImgArray.emplace_back(&stroke);
        engine::UiImage& fill = MakeDecor(stroke.rectTransform(), "Fill", "pill", c.disabled);
        fill.borderScale = 0.3f;
        // An inset of 3 keeps the fill inside the outline, which therefore stays visible in its
        // own colour.
        fill.rectTransform().StretchToParent(engine::Vec4(3.f));
        progression.m_fillImgArray.emplace_back(&fill);
        engine::UiImage& bonus = MakeIcon(stroke.rectTransform(), "BonusIcon", "gift", c.textLight);
        bonus.rectTransform().StretchToParent(engine::Vec4(4.f));
        progression.m_bonusIconGOArray.emplace_back(&bonus.object());
    }
    preview("WorldNext");
    progression.m_fillColors = {c.primary, c.coin, c.accent, c.disabled};
    engine::CanvasSystem& ui = strip.world().Get<engine::CanvasSystem>();
    // Icons are in the atlas once the fonts are loaded; without them a world is a plain disc.
    for (const char* world : {"icon-sun", "icon-road", "icon-moon", "icon-snowflake"}) {
        const engine::Sprite* picture = ui.FindSprite(world);
        // A missing picture still adds an empty sprite, so the list keeps four entries and each
        // world keeps its index.
        progression.m_worldPreviewSpriteArray.push_back(picture != nullptr ? *picture : engine::Sprite{});
    }
    progression.m_strokeSpriteArray = {ui.sprite("pill-outline"), ui.sprite("panel-outline")};
    return progression;
}
}  // namespace

// Builds the screen from back to front: backdrop, slide area, then the three containers of the
// safe area. The members point to scene objects, which live on after this function returns.
void BuildMainPanel(ScreenHost& host) {
    const engine::UiStyle& style = Style(host.panels());
    const engine::UiPalette& c = style.palette;
    MainPanel& home = MakePanel<MainPanel>(host.panels(), "MainPanel");
    // The UI manager learns here which panel is the home screen, apart from the registration at
    // the end.
    host.ui().m_homePanel = &home;
    home.m_mainMenuVCam = &MainMenuCamera(home.world());
    engine::RectTransform& root = engine::RequireRectTransform(home.object());

    // Only 0.55 opaque at most, so the camera's live view of the car shows through behind the
    // menu.
    engine::UiImage& backdrop =
        engine::CreateImage(root, "Backdrop", "gradient-fade", c.background.WithAlpha(0.55f));
    backdrop.rectTransform().StretchToParent();
    home.m_modalImg = &backdrop;
    // Covers the panel but is created before the buttons, so they lie above it.
    home.m_slideArea = &MakeTouchArea(root, "SlideArea");
    engine::RectTransform& safe = SafeArea(home);
    // One group on the safe area fades all the texts and buttons together. The backdrop hangs on
    // the root and is not affected, which is why the panel holds it separately.
    auto& fadeGroup = safe.object().AddComponent<engine::CanvasGroup>();
    home.m_containerFadeCanvasGroup = &fadeGroup;

    // Top: the player's plate and the keys held.
    engine::RectTransform& top = AddContainer(home, safe, "Top", {0.f, 420.f});
    MoveAndFadeRectTransform& player = MakeContainer(top, "PlayerContainer", {-300.f, 0.f});
    player.rect().Place({0.f, 1.f}, {40.f, -40.f}, {560.f, 170.f}, {0.f, 1.f});
    MakeDecor(player.rect(), "Back", "pill", c.shadow).rectTransform().StretchToParent();
    engine::UiImage& avatar = MakeDecor(player.rect(), "Avatar", "circle", c.accent);
    avatar.rectTransform().Place({0.f, 0.5f}, {10.f, 0.f}, {150.f, 150.f}, {0.f, 0.5f});
    MakeIcon(avatar.rectTransform(), "Icon", "user", c.textLight)
        .rectTransform()
        .StretchToParent(engine::Vec4(34.f));
    engine::Text& name = MakeLabel(player.rect(), "PlayerName", "", style.type.subtitle, c.textLight);
    name.SetAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);
    // The avatar ends 10 + 150 = 160 units from the left, so both texts start at 180. The name
    // takes the band from 80 to 160 of the plate's 170 units and the rank the band from 16 to 80,
    // so they meet without overlapping.
    name.rectTransform().StretchToParent({180.f, 80.f, 30.f, 10.f});
    engine::Text& rank = MakeLabel(player.rect(), "PlayerRank", "", style.type.body, c.coin);
    rank.SetAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);
    rank.rectTransform().StretchToParent({180.f, 16.f, 30.f, 90.f});
    home.m_playerContainerMoveAndFade = &player;
    home.m_playerNameText = &name;
    home.m_playerRankText = &rank;
    for (int i = 0; i < 3; ++i) {
        engine::UiImage& slot = MakeDecor(top, "KeySlot" + std::to_string(i), "circle", c.shadow);
        // (i - 1) centres the row: x is -130, 0 and 130, and slots of 110 leave gaps of 20.
        slot.rectTransform().Place({0.5f, 1.f}, {(i - 1) * 130.f, -300.f}, {110.f, 110.f});
        engine::UiImage& key = MakeIcon(slot.rectTransform(), "Key", "key", c.coin);
        key.rectTransform().StretchToParent(engine::Vec4(18.f));
        // Only the key picture is listed, not its disc, so an empty slot can still show its dark
        // plate.
        home.m_keyImgArray.emplace_back(&key);
    }

    // Middle: the title and the strip of the current world.
    engine::RectTransform& middle = AddContainer(home, safe, "Middle", {0.f, 0.f});
    MakeLabel(middle, "Title", "ZORVAN DRIVE", style.type.display, c.textLight)
        .rectTransform()
        .Place({0.5f, 0.5f}, {0.f, 330.f}, {1000.f, 170.f});
    MoveAndFadeRectTransform& strip = MakeContainer(middle, "LevelProgression", {0.f, 0.f});
    // The strip's slots are 30 and 50 units wide: it is drawn three times larger.
    strip.rect().Place({0.5f, 0.5f}, {0.f, 110.f}, {320.f, 50.f});
    // 320 by 50 becomes 960 by 150 on screen. Sizes inside the strip are in the small units, so a
    // change of 1 there shows as 3.
    strip.rect().transform().SetLocalScale(engine::Vec3(3.f, 3.f, 1.f));
    home.m_levelProgressionContainerMoveAndFade = &strip;
    home.m_levelProgressionContainer = &BuildProgressionStrip(strip.rect(), c);

    // Bottom: the round menu buttons and the play button.
    engine::RectTransform& bottom = AddContainer(home, safe, "Bottom", {0.f, -520.f});
    // The four buttons share one height and differ in x only: -345, -115, 115 and 345 are steps of
    // 230, which leaves 80 between buttons of 150. A fifth button needs new positions for all of
    // them to keep the row centred.
    const auto round = [&](const char* name, const char* icon, engine::Color face,
                           float x) -> UI::PushButton& {
        UI::PushButton& b = MakeIconButton(bottom, name, icon, face, 150.f);
        b.rectTransform().Place({0.5f, 0.f}, {x, 400.f}, {150.f, 150.f});
        return b;
    };
    home.m_shopBtn = &round("ShopBtn", "cart", c.secondary, -345.f);
    home.m_vipBtn = &round("VIPBtn", "certificate", c.vip, -115.f);
    home.m_noAdsBtn = &round("NoAdsBtn", "ban", c.danger, 115.f);
    // The no-ads product is sold on the VIP popup.
    home.m_noAdsBtn->onClick.Add(&home, &MainPanel::OnClickVIPBtn);
    home.m_settingsBtn = &round("SettingsBtn", "cog", c.secondary, 345.f);
    UI::PushButton& play =
        MakePushButton(bottom, "PlayBtn", {.label = "PLAY", .icon = "play", .size = {620.f, 190.f}});
    // Placed 250 units below the round buttons' line, so its height of 190 does not reach them.
    play.rectTransform().Place({0.5f, 0.f}, {0.f, 150.f}, {620.f, 190.f});
    play.m_isBouncing = true;
    home.m_startBtn = &play;
    // Registered after all members are set, including the click handler added above.
    host.Register(home);
}

}  // namespace Zorvan::Content
