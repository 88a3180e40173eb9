// The win panel: the level caption with its burst and three stars, the coins of the win,
// the item-unlock gauge, and at the bottom the multiplier gauge over the collect buttons.
#include "content/screens/results_screen_parts.h"
#include "content/screens/screen_host.h"
#include "screens/results/win_panel.h"
#include "ui/kit/screen_kit.h"

namespace Zorvan::Content {

namespace {
using namespace UI::Kit;
using Scene::MainScene::UI::WinPanel;

// The bar's zones and their multipliers: the best in the middle.
constexpr float kGaugeHalfWidth = 360.f;
// Four boundaries cut the range 0 to 1 into five zones, so there must be one fewer than there are
// multipliers. A ratio of 0.5 lies between 0.4 and 0.6, in the third zone, whose multiplier is 5.
// The zones are drawn as equal fifths whatever stands here, so uneven boundaries would no longer
// match the picture.
const std::vector<float> kZoneBoundaries{0.2f, 0.4f, 0.6f, 0.8f};
const std::vector<std::int32_t> kZoneMultipliers{2, 3, 5, 3, 2};

// Draws the bar and configures the moving cursor from the same constants, so the multipliers on
// screen are the ones the gauge is given.
RewardGaugeMultiplier& BuildMultiplierGauge(engine::RectTransform& parent, const engine::UiStyle& style) {
    const engine::UiPalette& c = style.palette;
    engine::RectTransform& rt = engine::CreateUiObject(parent, "RewardGaugeMultiplier");
    // The back is 2 * 360 + 40 = 760 wide, 20 more than the zones at each end.
    rt.Place({0.5f, 0.f}, {0.f, 700.f}, {2.f * kGaugeHalfWidth + 40.f, 150.f});
    auto& gauge = rt.object().AddComponent<RewardGaugeMultiplier>();
    MakeDecor(rt, "Back", "pill", c.shadow).rectTransform().StretchToParent();
    const engine::Color zoneColors[] = {c.secondary, c.accent, c.primary, c.accent, c.secondary};
    // 720 / 5 = 144 units per zone. The 5 here, the loop bound and the colour list all have to
    // follow the number of multipliers.
    const float zoneWidth = 2.f * kGaugeHalfWidth / 5.f;
    for (int k = 0; k < 5; ++k) {
        // Zone k covers ratios k/5..(k+1)/5; ratio 0 is the left end.
        const float x = -kGaugeHalfWidth + zoneWidth * (k + 0.5f);
        // For k = 0 the centre is -360 + 144 * 0.5 = -288, for k = 2 it is 0 and for k = 4 it is
        // 288. Drawing each zone 8 narrower than its share leaves a gap of 8 between neighbours.
        engine::UiImage& zone = MakeDecor(rt, "Zone" + std::to_string(k), "pill", zoneColors[k]);
        zone.rectTransform().Place({0.5f, 0.5f}, {x, 0.f}, {zoneWidth - 8.f, 96.f});
        engine::Text& text = MakeLabel(zone.rectTransform(), "Multiplier",
                                       std::string("x").append(std::to_string(kZoneMultipliers[k])),
                                       style.type.button, c.textLight);
        text.rectTransform().StretchToParent();
        // The zone is stored and not its label. The label is its child, so whatever is done to the
        // zone's transform affects both.
        gauge.m_multiplierTextRectArray.emplace_back(&zone.rectTransform());
    }
    engine::UiImage& cursor = MakeIcon(rt, "Cursor", "chevron-down", c.textLight);
    cursor.rectTransform().Place({0.5f, 0.5f}, {kGaugeHalfWidth, 90.f}, {90.f, 90.f});
    gauge.m_cursorRectTfm = &cursor.rectTransform();
    gauge.m_startRot = {0.f, 0.f, 12.f};
    // The cursor runs between the two ends of the bar. It was placed at the first value of each
    // pair, x = 360 and y = 90, so it already stands at an end before it moves.
    gauge.m_xLocalPoses = {kGaugeHalfWidth, -kGaugeHalfWidth};
    gauge.m_yLocalPoses = {90.f, 105.f};
    gauge.m_ratioStepValuesArray = kZoneBoundaries;
    gauge.m_multiplierValueArray = kZoneMultipliers;
    engine::UiImage& veil = MakeDecor(rt, "BlackVeil", "pill", c.overlayDim);
    // Added after the zones and cursor so that it covers them all.
    veil.rectTransform().StretchToParent();
    veil.object().SetActive(false);  // shown only while the video cannot be watched
    gauge.m_blackVeilGO = &veil.object();
    return gauge;
}

// Builds the card with the item's picture on the left and the progress bar beside it. The icon,
// lock and tick are children of the round preview and move with it.
ItemUnlockGauge& BuildItemGauge(engine::RectTransform& parent, const engine::UiStyle& style) {
    const engine::UiPalette& c = style.palette;
    engine::RectTransform& rt = engine::CreateUiObject(parent, "ItemUnlockGauge");
    rt.Place({0.5f, 1.f}, {0.f, -980.f}, {820.f, 230.f});
    auto& gauge = rt.object().AddComponent<ItemUnlockGauge>();
    gauge.m_parentRectTfm = &rt;
    MakeDecor(rt, "Card", "panel", c.panel).rectTransform().StretchToParent();
    engine::UiImage& preview = MakeDecor(rt, "Preview", "circle", c.panelAlt);
    preview.rectTransform().Place({0.f, 0.5f}, {30.f, 0.f}, {170.f, 170.f}, {0.f, 0.5f});
    engine::UiImage& icon = MakeIcon(preview.rectTransform(), "Icon", "car", c.secondary);
    icon.rectTransform().StretchToParent(engine::Vec4(22.f));
    gauge.m_perviewImg = &icon;
    MakeLabel(rt, "Caption", "NEW ITEM", style.type.body, c.textMuted)
        .rectTransform()
        .Place({0.f, 1.f}, {230.f, -40.f}, {330.f, 60.f}, {0.f, 1.f});
    // The bar is 100 units wide at full progress, drawn 5.4 times wider.
    engine::UiImage& track = MakeDecor(rt, "Track", "white", c.disabled);
    track.rectTransform().Place({0.f, 0.f}, {230.f, 45.f}, {100.f, 50.f}, {0.f, 0.f});
    // 100 units scaled by 5.4 are drawn 540 wide, from x = 230 to 770 on the 820-wide card. The
    // pivot is at the left, so the scaling extends the bar only to the right. The fill is a child
    // and inherits the scale.
    track.transform().SetLocalScale({5.4f, 1.f, 1.f});
    engine::UiImage& fill = MakeDecor(track.rectTransform(), "Fill", "white", c.primary);
    // Starts at zero width with its pivot on the left edge, so it grows to the right. The width
    // can be set straight from the percentage: 50 units are drawn as 270, half of the track.
    fill.rectTransform().Place({0.f, 0.5f}, {0.f, 0.f}, {0.f, 50.f}, {0.f, 0.5f});
    gauge.m_gaugeRectTfm = &fill.rectTransform();
    auto& highlight =
        engine::CreateUiObject(fill.rectTransform(), "Highlight").object().AddComponent<engine::RawImage>();
    // Stretched over the fill, so it follows the fill's width without being resized itself.
    highlight.rectTransform().StretchToParent();
    highlight.SetColor(c.textLight.WithAlpha(0.45f));
    gauge.m_innerGaugeRawImg = &highlight;
    engine::Text& percent = MakeLabel(rt, "Percent", "0%", style.type.subtitle, c.textDark);
    percent.rectTransform().Place({1.f, 1.f}, {-30.f, -25.f}, {220.f, 80.f}, {1.f, 1.f});
    gauge.m_completionPercentTxt = &percent;
    engine::UiImage& lock = MakeIcon(preview.rectTransform(), "Lock", "lock", c.textMuted);
    // Lock and tick share one corner. The lock starts visible and the tick hidden, and the two
    // arrays let the gauge swap them on completion.
    lock.rectTransform().Place({1.f, 0.f}, {0.f, 0.f}, {60.f, 60.f}, {1.f, 0.f});
    gauge.m_notCompleteGOArray.emplace_back(&lock.object());
    engine::UiImage& done = MakeIcon(preview.rectTransform(), "Unlocked", "check", c.primary);
    done.rectTransform().Place({1.f, 0.f}, {0.f, 0.f}, {60.f, 60.f}, {1.f, 0.f});
    done.object().SetActive(false);
    gauge.m_completedGOArray.emplace_back(&done.object());
    gauge.m_completePS = &MakeBurst(rt, "CompleteBurst", {.count = 24, .color = c.coin});
    return gauge;
}

// Gives the collect buttons one common size, so that any of them can take the same spot. Their
// label starts as "0".
UI::PushButton& Button(engine::RectTransform& parent, const char* name, engine::ButtonKind kind,
                       const char* icon, engine::Vec2 at) {
    UI::PushButton& b =
        MakePushButton(parent, name, {.kind = kind, .label = "0", .icon = icon, .size = {560.f, 170.f}});
    b.rectTransform().Place({0.5f, 0.f}, at, {560.f, 170.f});
    return b;
}
}  // namespace

void BuildWinPanel(ScreenHost& host) {
    const engine::UiStyle& style = Style(host.panels());
    const engine::UiPalette& c = style.palette;
    WinPanel& win = MakePanel<WinPanel>(host.panels(), "WinPanel");
    engine::RectTransform& root = engine::RequireRectTransform(win.object());
    engine::CreateImage(root, "Backdrop", "gradient-fade", c.background.WithAlpha(0.8f))
        .rectTransform()
        .StretchToParent();
    engine::RectTransform& safe = SafeArea(win);

    // The caption pops in with the panel's animator; the stars follow one by one.
    engine::RectTransform& head = engine::CreateUiObject(safe, "Head");
    head.Place({0.5f, 1.f}, {0.f, -120.f}, {1000.f, 520.f}, {0.5f, 1.f});
    // The animator is attached to the head only; the coins, the item gauge and the buttons are
    // outside it.
    win.m_animator = &AddShowHideAnimator(head);
    win.m_burstPS =
        &MakeBurst(head, "Burst", {.count = 30, .color = c.coin, .speedMax = 900.f, .lifetime = 0.7f});
    engine::Text& level = MakeLabel(head, "LevelText", "LEVEL 1", style.type.display, c.textLight);
    level.rectTransform().Place({0.5f, 1.f}, {0.f, -230.f}, {1000.f, 160.f}, {0.5f, 1.f});
    win.m_levelText = &level;
    MakeLabel(head, "Completed", "COMPLETED!", style.type.title, c.coin)
        .rectTransform()
        .Place({0.5f, 1.f}, {0.f, -400.f}, {1000.f, 100.f}, {0.5f, 1.f});
    for (int i = 0; i < 3; ++i) {
        MoveAndFadeRectTransform& star = MakeContainer(head, "Star" + std::to_string(i), {0.f, 60.f}, 0.3f);
        // The centres are at x -170, 0 and 170, and the middle star sits 25 units higher than the
        // outer two.
        star.rect().Place({0.5f, 1.f}, {(i - 1) * 170.f, i == 1 ? -75.f : -100.f}, {150.f, 150.f});
        MakeIcon(star.rect(), "Icon", "star", c.coin).rectTransform().StretchToParent();
        // Stored from left to right, so this order is the one in which an in-order reveal shows
        // them.
        win.m_otherContainerDisplayArray.emplace_back(&star);
    }

    // The coins of this win.
    CurrencyCounter& gain = MakeCounter(safe, "CurrencyGainCounter", "coin", {480.f, 140.f}, {0.f, -80.f});
    // Sets the final place under the safe area's top edge, replacing the position the counter was
    // made with.
    engine::RequireRectTransform(gain.object()).Place({0.5f, 1.f}, {0.f, -760.f}, {480.f, 140.f});
    win.m_currencyGainCounterDisplay = &gain;

    MoveAndFadeRectTransform& gaugeBox = MakeContainer(safe, "ItemGaugeContainer", {-1100.f, 0.f}, 0.45f);
    win.m_itemUnlockGaugeMoveAndFade = &gaugeBox;
    // The gauge is built inside the moving container, so the card, bar and burst travel as one
    // piece.
    win.m_itemUnlockManager = &BuildItemGauge(gaugeBox.rect(), style);

    // The collect buttons: one or two of them show, with the gauge over the multiplied one.
    MoveAndFadeRectTransform& buttons = MakeContainer(safe, "BtnContainer", {0.f, -700.f}, 0.45f);
    win.m_btnContainerMove = &buttons;
    engine::RectTransform& b = buttons.rect();
    RewardGaugeMultiplier& multiplier = BuildMultiplierGauge(b, style);
    win.m_RVMultiplierManager = &multiplier;
    // All four collect buttons lie on the same spot, so no two of them should be visible together.
    // The "No, thanks" button has a place of its own below and can accompany one of them.
    win.m_normalCollectBtn =
        &Button(b, "NormalCollectBtn", engine::ButtonKind::Primary, "money", {0.f, 420.f});
    win.m_RVMultiplyCollectBtn =
        &Button(b, "RVMultiplyCollectBtn", engine::ButtonKind::Rewarded, "film", {0.f, 420.f});
    // Only this button is marked as an ad button. The other multiplied one looks rewarded too but
    // does not carry the flag.
    win.m_RVMultiplyCollectBtn->m_adButton = true;
    win.m_FakeRVMultiplyCollectBtn =
        &Button(b, "FakeRVMultiplyCollectBtn", engine::ButtonKind::Rewarded, "gift", {0.f, 420.f});
    win.m_VIPCollectBtn = &Button(b, "VIPCollectBtn", engine::ButtonKind::Vip, "certificate", {0.f, 420.f});
    // The gauge gets both multiplied buttons, whichever of them is shown. The normal and VIP
    // buttons are left out, as the multiplier gauge does not apply to them.
    multiplier.m_rewardPushBtnArray = {win.m_RVMultiplyCollectBtn, win.m_FakeRVMultiplyCollectBtn};
    for (UI::PushButton* multiplied :
         {win.m_RVMultiplyCollectBtn.get(), win.m_FakeRVMultiplyCollectBtn.get()}) {
        // Each multiplied button gets its own veil with a canvas group, so the veil can be faded
        // without changing the button's own opacity. The array keeps the order of the loop, real
        // video button first.
        engine::UiImage& veil = MakeDecor(multiplied->rectTransform(), "InnerBlackVeil", "panel", c.shadow);
        veil.rectTransform().StretchToParent();
        win.m_RVMultiplierInnerBlackVeilArray.emplace_back(
            &veil.object().AddComponent<engine::CanvasGroup>());
    }
    UI::PushButton& noThanks = MakePushButton(
        b, "NoThanksBtn",
        {.kind = engine::ButtonKind::Secondary, .label = "No, thanks", .icon = "", .size = {420.f, 110.f}});
    noThanks.rectTransform().Place({0.5f, 0.f}, {0.f, 250.f}, {420.f, 110.f});
    win.m_noThanksBtn = &noThanks;

    win.m_routes = MainSceneResultRoutes();
    // Registered last, when the fields and the routes are all set.
    host.Register(win);
}

}  // namespace Zorvan::Content
