// The in-level HUD: home button, level title with its progress gauge, coins and keys at
// the top; the versus plates and bar below them; the fever ring at the right; the two
// touch areas over the dashboard (steering wheel bottom left, lever bottom right) and
// the tutorial hand circling the wheel.
#include "content/screens/screen_host.h"
#include "screens/hud/circular_fever_gauge.h"
#include "screens/hud/game_panel.h"
#include "screens/hud/versus.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

namespace {
using namespace UI::Kit;
using Scene::MainScene::UI::GamePanel;

// A touch area whose pivot sits at the screen's centre, as the steering step measures
// touches from there.
InputControllers::CanvasSlideArea& DashboardArea(engine::RectTransform& parent, const char* name,
                                                 engine::Vec2 min, engine::Vec2 max, bool centredPivot) {
    // The anchors alone decide where the area lies: with a zero size delta and zero anchored
    // position the rectangle is exactly min to max of the parent, whatever the pivot. The pivot
    // only moves the origin that touches are measured from, so it can change without moving the
    // area.
    InputControllers::CanvasSlideArea& area = MakeTouchArea(parent, name);
    engine::RectTransform& rt = engine::RequireRectTransform(area.object());
    rt.SetAnchors(min, max);
    rt.SetSizeDelta({0.f, 0.f});
    // The second form turns the parent's centre (0.5, 0.5) into the area's own 0 to 1 coordinates.
    // For the wheel, {0, 0} to {0.6, 0.42}, that gives 0.5 / 0.6 = 0.83 across and 0.5 / 0.42 =
    // 1.19 up, a point above the area's top edge. max must be greater than min on both axes, or
    // this divides by zero.
    rt.SetPivot(centredPivot
                    ? engine::Vec2(0.5f)
                    : engine::Vec2((0.5f - min.x) / (max.x - min.x), (0.5f - min.y) / (max.y - min.y)));
    rt.SetAnchoredPosition({0.f, 0.f});
    // Steering means circling the wheel, so the vertical part of a drag counts as much as the
    // horizontal one.
    area.area().horizontalOnly = false;
    return area;
}

// Builds both plates in one loop, then the share bar below them. Index 0 is the player on the left
// and index 1 the opponent on the right in every array filled here, so the entries of one index
// must keep describing the same plate.
void Versus(GamePanel& hud, engine::RectTransform& parent, const engine::UiPalette& c, float fontSize) {
    engine::RectTransform& node = engine::CreateUiObject(parent, "VsPlayerInfo");
    node.Place({0.5f, 1.f}, {0.f, -430.f}, {1000.f, 120.f}, {0.5f, 1.f});
    auto& plates = node.object().AddComponent<VsPlayerInfo>();
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        engine::UiImage& plate =
            MakeDecor(node, i == 0 ? "Player" : "Opponent", "pill", i == 0 ? c.secondary : c.danger);
        // The plates' positions are 520 apart and each is 460 wide, which leaves a gap of 60
        // between them and fits the 1000 units of the node.
        plate.rectTransform().Place({0.5f, 0.5f}, {side * 260.f, 0.f}, {460.f, 110.f});
        engine::Text& name = MakeLabel(plate.rectTransform(), "Name", "", fontSize, c.textLight);
        // The name takes the band from 44 to 102 of the plate's 110 units and the rank the band
        // from 8 to 48. The right inset of 110 keeps both clear of the score, which is 90 wide and
        // stands 20 in from that edge.
        name.rectTransform().StretchToParent({30.f, 44.f, 110.f, 8.f});
        engine::Text& rank = MakeLabel(plate.rectTransform(), "Rank", "", fontSize * 0.7f, c.coin);
        rank.rectTransform().StretchToParent({30.f, 8.f, 110.f, 62.f});
        engine::Text& score = MakeLabel(plate.rectTransform(), "Score", "0", fontSize * 1.3f, c.textLight);
        score.rectTransform().Place({1.f, 0.5f}, {-20.f, 0.f}, {90.f, 90.f}, {1.f, 0.5f});
        plates.m_playerNameTextArray[i] = &name;
        plates.m_playerRankTextArray[i] = &rank;
        plates.m_scoreTextArray[i] = &score;
        plates.m_scoreBurstPSArray[i] = &MakeBurst(score.rectTransform(), "BurstFX");
        plates.m_playerInfoRectTfmArray[i] = &plate.rectTransform();
        // Two x positions for each plate: far out on its own side (-900 or 900) and its resting
        // place (-260 or 260). The second must stay equal to the x given to Place above, or the
        // plate would have two different resting places.
        plates.m_playerInfoPosArray[i] = {side * 900.f, side * 260.f};
    }
    hud.m_vsPlayerInfo = &plates;

    engine::RectTransform& gaugeNode = engine::CreateUiObject(parent, "VsPlayerGauge");
    // The plates end 430 + 120 = 550 units below the top, so the bar starts 20 units under them.
    gaugeNode.Place({0.5f, 1.f}, {0.f, -570.f}, {900.f, 40.f}, {0.5f, 1.f});
    auto& gauge = gaugeNode.object().AddComponent<VsPlayerGauge>();
    // The track has the opponent's colour and the fill the player's, so what the fill leaves
    // uncovered reads as the opponent's share.
    MakeDecor(gaugeNode, "Track", "pill", c.danger).rectTransform().StretchToParent();
    // The bar counts its share in percent: a 100-unit node drawn nine times larger.
    engine::RectTransform& share = engine::CreateUiObject(gaugeNode, "Share");
    // 100 units times the scale of 9 make the 900 units of the bar's width. A change to the bar's
    // width needs a new scale here.
    share.Place({0.f, 0.5f}, {0.f, 0.f}, {100.f, 40.f}, {0.f, 0.5f});
    share.transform().SetLocalScale(engine::Vec3(9.f, 1.f, 1.f));
    engine::RectTransform& fill = engine::CreateUiObject(share, "Fill");
    // Anchor and pivot are both on the left edge, so a change of width moves only the right end.
    // The starting width of 50 covers half the bar, 450 of its 900 units.
    fill.Place({0.f, 0.5f}, {0.f, 0.f}, {50.f, 40.f}, {0.f, 0.5f});
    MakeDecor(fill, "Image", "", c.secondary).rectTransform().StretchToParent();
    gauge.m_playerGaugeRctTfm = &fill;
    // The HUD gets the bar as well, although its object is switched off just below, so the pointer
    // is set while nothing is drawn.
    hud.m_vsPlayerGaugeInfo = &gauge;
    // The bar shows the same race as the plates; its texts stay out of sight.
    gaugeNode.object().SetActive(false);
}

// Stacks the gauge's layers in one 180-unit square and then hands them to the component. Creation
// order is drawing order, later ones on top: rings first, then the disc behind the icon, the icons
// and flashes, and the texts last.
CircularFeverGauge& Fever(engine::RectTransform& parent, const engine::UiPalette& c,
                          const engine::UiTypography& t) {
    engine::RectTransform& node = engine::CreateUiObject(parent, "CircularFeverGauge");
    node.Place({1.f, 0.5f}, {-40.f, 250.f}, {180.f, 180.f}, {1.f, 0.5f});
    auto& fever = node.object().AddComponent<CircularFeverGauge>();
    engine::UiImage& ring = MakeDecor(node, "Ring", "ring", c.backgroundLight);
    ring.preserveAspect = true;
    ring.rectTransform().StretchToParent();
    engine::UiImage& fill = MakeDecor(node, "Fill", "ring", c.accent);
    // Drawn as a part of the full circle, starting at the top, so the gauge level shows as an arc.
    // It has the same sprite and rectangle as the ring behind it, so the arc covers that ring
    // exactly.
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = engine::fill_origin::kRadialTop;
    fill.preserveAspect = true;
    fill.rectTransform().StretchToParent();
    engine::UiImage& feverRing = MakeDecor(node, "FeverRing", "ring", c.danger);
    feverRing.preserveAspect = true;
    feverRing.rectTransform().StretchToParent();
    engine::UiImage& iconBack = MakeDecor(node, "IconBack", "circle", c.backgroundLight);
    iconBack.preserveAspect = true;
    // An inset of 30 on each side leaves a disc of 120 inside the 180 square, so the ring stays
    // visible around it. The icons have larger insets (55 leaves 70, 50 leaves 80) to stay within
    // the disc.
    iconBack.rectTransform().StretchToParent(engine::Vec4(30.f));
    // The one layer that is not handed to the component below; the bolt that it does get is the
    // second one, laid exactly over this one.
    engine::UiImage& icon = MakeIcon(node, "Icon", "bolt", c.textLight);
    icon.rectTransform().StretchToParent(engine::Vec4(55.f));
    engine::UiImage& add = MakeIcon(node, "IconAdd", "bolt", c.coin);
    add.rectTransform().StretchToParent(engine::Vec4(55.f));
    engine::UiImage& flash = MakeDecor(node, "FillFX", "shine", c.textLight);
    flash.rectTransform().StretchToParent();
    engine::UiImage& feverIcon = MakeIcon(node, "FeverIcon", "fire", c.coin);
    feverIcon.rectTransform().StretchToParent(engine::Vec4(50.f));
    engine::UiImage& feverFlash = MakeIcon(node, "FeverIconAdd", "fire", c.accent);
    feverFlash.rectTransform().StretchToParent(engine::Vec4(50.f));
    engine::Text& title = MakeLabel(node, "FeverTitle", "FEVER!", t.subtitle, c.textLight);
    title.rectTransform().Place({0.5f, 0.f}, {0.f, -40.f}, {320.f, 80.f});
    engine::Text& burst = MakeLabel(node, "FeverAdd", "x2", t.title, c.coin);
    burst.rectTransform().Place({0.5f, 0.5f}, {0.f, 0.f}, {220.f, 110.f});
    fever.m_fillMaskImg = &fill;
    fever.m_fillBackColorImg = &ring;
    fever.m_iconBackImg = &iconBack;
    // The same palette colour the disc was created with; change both together so the component's
    // colour and the first drawn one agree.
    fever.m_iconBackColor = c.backgroundLight;
    fever.m_fillColorGradient = engine::Gradient::between({0.24f, 0.86f, 1.f, 1.f}, {1.f, 0.54f, 0.24f, 1.f});
    fever.m_iconAddImg = &add;
    fever.m_fillFXImg = &flash;
    fever.m_feverfillImg = &feverRing;
    fever.m_feverIconRawImg = &feverIcon;
    fever.m_feverIconAddRectTfm = &feverFlash.rectTransform();
    fever.m_feverIconAddRawImg = &feverFlash;
    fever.m_feverIconAddColor = c.coin;
    fever.m_feverTMP = &title;
    fever.m_feverAddTxt = &burst;
    fever.m_feverAddTxtColor = c.coin;
    // Every coin is a step: a run of coins picked up close together starts a fever.
    fever.m_gaugeDecreaseOnTime = true;
    fever.m_gaugeDecreaseSpeed = 0.08f;
    return fever;
}
}  // namespace

// Builds the HUD from back to front: touch areas, the widgets inside the safe area, then the
// tutorial over them. The locals are references to scene objects, which is why their addresses can
// be stored in the panel; a local copy would leave a dangling pointer once this function returns.
void BuildGamePanel(ScreenHost& host) {
    const engine::UiStyle& style = Style(host.panels());
    const engine::UiPalette& c = style.palette;
    GamePanel& hud = MakePanel<GamePanel>(host.panels(), "GamePanel");
    engine::RectTransform& root = engine::RequireRectTransform(hud.object());

    // The touch areas lie over the 3D dashboard, below everything else of the HUD.
    InputControllers::CanvasSlideArea& wheel =
        DashboardArea(root, "SteeringArea", {0.f, 0.f}, {0.6f, 0.42f}, false);
    // Starts at 0.64 of the width while the wheel's area ends at 0.6, so no touch falls in both.
    // This area keeps its pivot in its own middle, unlike the wheel's.
    InputControllers::CanvasSlideArea& lever =
        DashboardArea(root, "LeverArea", {0.64f, 0.f}, {1.f, 0.42f}, true);
    // The input side gets both areas, the HUD only the wheel's. All of them point to the same
    // objects, so an area that is replaced must be replaced in each place.
    host.input().m_slideArea = &wheel;
    host.input().m_leverArea = &lever;
    hud.m_slideArea = &wheel;

    // Only the visible widgets go into the safe area; the touch areas and the tutorial hang on the
    // panel's root, so their anchors are fractions of the whole panel.
    engine::RectTransform& safe = SafeArea(hud);
    engine::RectTransform& top = AddContainer(hud, safe, "Top", {0.f, 400.f});
    UI::PushButton& home = MakeIconButton(top, "HomeBtn", "home", c.secondary, 130.f);
    home.rectTransform().Place({0.f, 1.f}, {40.f, -40.f}, {130.f, 130.f}, {0.f, 1.f});
    hud.m_homeBtn = &home;
    engine::Text& title = MakeLabel(top, "LevelText", "LEVEL 1", style.type.title, c.textLight);
    title.rectTransform().Place({0.5f, 1.f}, {0.f, -50.f}, {400.f, 110.f}, {0.5f, 1.f});
    hud.m_levelText = &title;

    engine::RectTransform& gaugeNode = engine::CreateUiObject(top, "LevelGaugeProgression");
    gaugeNode.Place({0.5f, 1.f}, {0.f, -190.f}, {440.f, 70.f}, {0.5f, 1.f});
    auto& gauge = gaugeNode.object().AddComponent<LevelGaugeProgression>();
    // The end badges are 70 wide, so side insets of 60 tuck the track 10 units under each one and
    // no gap shows between them. The fill's insets are 6 larger all round, which leaves a rim of
    // the track visible.
    MakeDecor(gaugeNode, "Track", "pill", c.shadow).rectTransform().StretchToParent({60.f, 14.f, 60.f, 14.f});
    engine::UiImage& fill = MakeDecor(gaugeNode, "Fill", "pill", c.primary);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.rectTransform().StretchToParent({66.f, 20.f, 66.f, 20.f});
    gauge.m_gaugeImg = &fill;
    for (int i = 0; i < 2; ++i) {
        engine::UiImage& badge =
            MakeDecor(gaugeNode, i == 0 ? "From" : "To", "circle", i == 0 ? c.primary : c.disabled);
        // Anchor and pivot share the same x, 0 for the first badge and 1 for the second, so each
        // sits flush inside its end of the gauge.
        badge.rectTransform().Place({static_cast<float>(i), 0.5f}, {0.f, 0.f}, {70.f, 70.f},
                                    {static_cast<float>(i), 0.5f});
        gauge.m_levelTextArray[static_cast<std::size_t>(i)] =
            &MakeLabel(badge.rectTransform(), "Text", i == 0 ? "1" : "2", style.type.body, c.textLight);
    }
    hud.m_levelGaugeProgression = &gauge;

    CurrencyCounter& coins = MakeCounter(top, "CoinCounter", "coin", {250.f, 100.f});
    // The pivot is at mid-height, so the counter's centre lies 60 below the top and its lower edge
    // at 110. The keys start at 150, which leaves 40 between the two.
    coins.m_rectTransformParent->Place({1.f, 1.f}, {-40.f, -60.f}, {250.f, 100.f}, {1.f, 0.5f});
    hud.m_currencyCounter = &coins;

    MoveAndFadeRectTransform& keys = MakeContainer(top, "Keys", {300.f, 0.f});
    keys.rect().Place({1.f, 1.f}, {-40.f, -150.f}, {260.f, 90.f}, {1.f, 1.f});
    for (int i = 0; i < 3; ++i) {
        engine::UiImage& slot = MakeDecor(keys.rect(), "KeySlot" + std::to_string(i), "circle", c.shadow);
        // Slots run from right to left: x is 0, -90 and -180, so slot 0 is the rightmost. Three
        // slots of 80 with gaps of 10 fill the container's 260 units exactly.
        slot.rectTransform().Place({1.f, 0.5f}, {-i * 90.f, 0.f}, {80.f, 80.f}, {1.f, 0.5f});
        engine::UiImage& icon = MakeIcon(slot.rectTransform(), "Key", "key", c.coin);
        icon.rectTransform().StretchToParent(engine::Vec4(14.f));
        auto& key = slot.object().AddComponent<HUDKey>();
        key.m_keyImg = &icon.rectTransform();
        key.m_showPS = &MakeBurst(slot.rectTransform(), "ShowFX", {.color = c.coin});
        // The list follows creation order, so index 0 is the rightmost key on screen.
        hud.m_hudKeys.emplace_back(&key);
    }
    hud.m_keyContainerMoveAndFade = &keys;

    Versus(hud, top, c, style.type.body);
    // Its own container beside "Top", so the HUD can move and fade the gauge apart from the
    // widgets at the top.
    MoveAndFadeRectTransform& feverBox = MakeContainer(safe, "Fever", {300.f, 0.f});
    hud.m_circularFeverGauge = &Fever(feverBox.rect(), c, style.type);
    hud.m_feverGaugeMoveAndFade = &feverBox;

    // The tutorial: a hand circling the steering wheel (placed on it when the level shows).
    MoveAndFadeRectTransform& tutorial = MakeContainer(root, "Tutorial", {0.f, 0.f}, 0.3f);
    // Three nested nodes divide the work: this one marks the wheel's centre, "Orbit" carries the
    // circling and the hand is held off its centre. Moving this node therefore moves the whole
    // gesture without touching the animation.
    engine::RectTransform& onWheel = engine::CreateUiObject(tutorial.rect(), "OnWheel");
    // A starting place only, inside the wheel's touch area (0.25 of 0.6 across, 0.2 of 0.42 up).
    onWheel.Place({0.25f, 0.2f}, {0.f, 0.f}, {10.f, 10.f});
    engine::RectTransform& orbit = engine::CreateUiObject(onWheel, "Orbit");
    orbit.Place({0.5f, 0.5f}, {0.f, 0.f}, {10.f, 10.f});
    orbit.object().AddComponent<OrbitAnimator>();
    engine::UiImage& hand = MakeIcon(orbit, "Hand", "hand-pointer", c.textLight);
    // The offset of 150 from the orbit's centre is the radius of the hand's circle. The pivot puts
    // a point near the icon's upper left on that circle instead of its middle.
    hand.rectTransform().Place({0.5f, 0.5f}, {0.f, 150.f}, {150.f, 150.f}, {0.3f, 0.9f});
    engine::UiImage& hintBack = MakeDecor(tutorial.rect(), "HintBack", "pill", c.shadow);
    // The pivot is on the lower edge, so the plate stands on the line at 0.4 of the height and
    // grows upwards, away from the wheel.
    hintBack.rectTransform().Place({0.5f, 0.4f}, {0.f, 0.f}, {760.f, 100.f}, {0.5f, 0.f});
    MakeLabel(hintBack.rectTransform(), "Hint", "Circle the wheel to steer", style.type.body, c.textLight)
        .rectTransform()
        .StretchToParent(engine::Vec4(30.f, 10.f, 30.f, 10.f));
    hud.m_tutorialFade = &tutorial;
    hud.m_tutorialAnchor = &onWheel;
    hud.m_timeWithoutInputToTutorial = 3.f;
    // Comes last, so the host receives a panel with all its members filled in; set new members
    // above this line.
    host.Register(hud);
}

}  // namespace Zorvan::Content
