// Rectangles from anchors, pivot, position and size; the scaler; rotation and scale in
// screen-space queries; the local position mirroring the anchored position.
#include <cmath>

#include "canvas_fixture.h"
#include "engine/math/rotation.h"

namespace engine::test {
namespace {

// One table row. The size is the anchor span times the parent size plus `sizeDelta`, and
// `position` moves the pivot away from the point that the pivot's fraction marks between the
// anchors. For "stretch" the width is 1080 - 40 = 1040, and the left edge is 540 - 10 - 0.5 * 1040
// = 10.
struct Placement {
    const char* name;
    // Fractions of the parent, from 0 at the left or bottom to 1 at the right or top. Equal
    // anchors on an axis make a point, so that axis has a fixed size.
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 position;
    // Added to the anchor span: the whole size when the anchors meet, and usually negative on a
    // stretched axis to leave margins.
    Vec2 sizeDelta;
    Rect expected;  // in reference units of the 1080x1920 canvas, from its bottom-left
};

// Under a 1080x1920 parent covering the canvas.
const Placement kPlacements[] = {
    {"centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {200.f, 100.f},
     {440.f, 910.f, 200.f, 100.f}},
    {"centre, pivot bottom-left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.f, 0.f},
     {0.f, 0.f},
     {100.f, 100.f},
     {540.f, 960.f, 100.f, 100.f}},
    {"top-left corner",
     {0.f, 1.f},
     {0.f, 1.f},
     {0.f, 1.f},
     {20.f, -30.f},
     {100.f, 50.f},
     {20.f, 1840.f, 100.f, 50.f}},
    {"bottom-right corner",
     {1.f, 0.f},
     {1.f, 0.f},
     {1.f, 0.f},
     {-20.f, 30.f},
     {100.f, 50.f},
     {960.f, 30.f, 100.f, 50.f}},
    {"stretch",
     {0.f, 0.f},
     {1.f, 1.f},
     {0.5f, 0.5f},
     {-10.f, -10.f},
     {-40.f, -60.f},
     {10.f, 20.f, 1040.f, 1860.f}},
    {"top edge stretch",
     {0.f, 1.f},
     {1.f, 1.f},
     {0.5f, 1.f},
     {0.f, -40.f},
     {-80.f, 120.f},
     {40.f, 1760.f, 1000.f, 120.f}},
    {"left half", {0.f, 0.f}, {0.5f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f, 540.f, 1920.f}},
};

// The smallest upright box around the four corners, whatever their order, so it also fits rotated
// nodes. It starts from a real corner and not from zero, which would stretch the box to the
// origin.
Rect BoxOf(const std::array<Vec2, 4>& corners) {
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The unnamed namespace keeps this helper apart from one with the same name in another test file.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-2f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-2f) << what;
}

// Holds no canvas of its own, because several tests must set the screen size before they make one.
struct RectTransformTest : CanvasFixture {};

// The same table runs at scale 0.5 and 1. At 540x960 the top-left row, {20, 1840, 100, 50} in
// units, must show up at {10, 920, 50, 25} in pixels.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleAtBothScreenSizes) {
    for (const IVec2 screen : {IVec2(540, 960), IVec2(1080, 1920)}) {
        ui.SetScreenSize(screen);
        const float scale = static_cast<float>(screen.x) / 1080.f;
        RectTransform& root = MakeCanvas("Canvas" + std::to_string(screen.x), 0, true);
        for (const Placement& p : kPlacements) {
            RectTransform& rt = CreateUiObject(root, p.name);
            rt.SetAnchors(p.anchorMin, p.anchorMax);
            rt.SetPivot(p.pivot);
            rt.SetAnchoredPosition(p.position);
            rt.SetSizeDelta(p.sizeDelta);
            const std::string what = std::string(p.name) + " at " + std::to_string(screen.x);
            // rect() reports reference units, so its size is compared without the scale, while the
            // world corners are in pixels and need it.
            EXPECT_NEAR(rt.rect().width, p.expected.width, 1e-3f) << what;
            EXPECT_NEAR(rt.rect().height, p.expected.height, 1e-3f) << what;
            const Rect scaled{p.expected.x * scale, p.expected.y * scale, p.expected.width * scale,
                              p.expected.height * scale};
            // Read before a frame has run since the node was placed, so this tests the answer
            // computed on demand.
            ExpectRect(BoxOf(rt.GetWorldCorners()), scaled, what);
            // The layout pass agrees with the on-demand answer and mirrors it in the transform.
            Frames();
            ExpectRect(BoxOf(rt.GetWorldCorners()), scaled, what + " after a frame");
            // Despite its name this is in reference units; both sides are scaled in the
            // comparison. For the top-left row it is {20 + 0, 1840 + 50}, the upper left corner
            // where its pivot sits.
            const Vec2 pivotOnScreen = Vec2(p.expected.x, p.expected.y) + p.pivot * p.expected.size();
            EXPECT_TRUE(Near(Vec2(rt.transform().position()) * scale, pivotOnScreen * scale, 1e-2f)) << what;
        }
        // Each screen size gets a fresh canvas, so the old one is removed before the next size is
        // set.
        world.Destroy(root.object());
        Frames();
    }
}

// The canvas scale is 0.5. The insets read left, bottom, right, top, so Inner spans 250 to 810 by
// 880 to 1220 units, which is {125, 440, 280, 170} in pixels. Badge is centred on Inner's
// top-right corner, 810 by 1220 units, or 405 by 610 pixels.
TEST_F(RectTransformTest, NestedNodesFollowTheirParentsRectangle) {
    ui.SetScreenSize({540, 960});
    RectTransform& root = MakeCanvas("Canvas", 0, true);
    RectTransform& panel = CreateUiObject(root, "Panel");
    panel.Place({0.5f, 0.5f}, {0.f, 100.f}, {600.f, 400.f});  // 240..840 x 860..1260 units
    RectTransform& inner = CreateUiObject(panel, "Inner");
    inner.StretchToParent({10.f, 20.f, 30.f, 40.f});
    RectTransform& badge = CreateUiObject(inner, "Badge");
    badge.Place({1.f, 1.f}, {0.f, 0.f}, {50.f, 50.f}, {0.5f, 0.5f});

    ExpectRect(BoxOf(inner.GetWorldCorners()), {125.f, 440.f, 280.f, 170.f}, "inner, in pixels");
    EXPECT_TRUE(Near(badge.screenCenter(), {405.f, 610.f}));
    EXPECT_TRUE(Near(inner.offsetMin(), {10.f, 20.f}));
    // Offsets are measured from the anchors towards the right and top, so an inset at the far
    // corner is negative.
    EXPECT_TRUE(Near(inner.offsetMax(), {-30.f, -40.f}));
}

// The factor is (width / 1080)^(1 - match) * (height / 1920)^match. For 2160x1920 at 0.5 the
// ratios 2 and 1 give sqrt(2), about 1.41, where a plain average would give 1.5.
TEST_F(RectTransformTest, ScalerMatchesWidthOrHeightInLogSpace) {
    CanvasScaler scaler;
    struct Case {
        IVec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1080, 1920}, 0.f, 1.f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2340}, 0.f, 1.f},
        {{1080, 2340}, 1.f, 2340.f / 1920.f},
        {{1080, 2340}, 0.5f, std::sqrt(2340.f / 1920.f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.f)},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    // In this mode the screen size plays no part, so 100x100 also gives the constant.
    scaler.mode = CanvasScaler::Mode::ConstantPixelSize;
    scaler.constantScaleFactor = 2.f;
    EXPECT_EQ(scaler.ScaleFactorFor({100, 100}), 2.f);
}

// The smaller of the two ratios wins. For 960x540 they are 0.889 by width and 0.281 by height;
// taking the larger would push most of the reference height off the screen.
TEST_F(RectTransformTest, ScalerMatchingByAspectKeepsTheWholeReferenceOnScreen) {
    CanvasScaler scaler;
    scaler.matchByAspect = true;
    struct Case {
        IVec2 screen;
        float expected;
    } cases[] = {
        {{1080, 1920}, 1.f},           // the reference itself
        {{540, 960}, 0.5f},            // same aspect, smaller
        {{1080, 2340}, 1.f},           // 9:19.5 matches the width: extra height below and above
        {{1440, 1920}, 1.f},           // 3:4 matches the height: extra width at the sides
        {{960, 540}, 540.f / 1920.f},  // a landscape window still shows the whole height
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
        // The screen measured in reference units. Neither side may fall below the reference; the
        // 0.1 allows for rounding in the division.
        const Vec2 units = Vec2(c.screen) / scaler.ScaleFactorFor(c.screen);
        EXPECT_GE(units.x, 1080.f - 0.1f);
        EXPECT_GE(units.y, 1920.f - 0.1f);
    }
}

// With a factor of about 1.104 the canvas is roughly 978 by 2120 units, not 1080 by 1920. A node
// stretched over it must take that real size to reach the screen edges once scaled back to pixels.
TEST_F(RectTransformTest, ATallScreenStillHasAStretchedNodeCoverIt) {
    ui.SetScreenSize({1080, 2340});
    RectTransform& root = MakeCanvas("Canvas", 0, true);
    root.GetComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    RectTransform& full = CreateUiObject(root, "Full");
    full.StretchToParent();
    ExpectRect(BoxOf(full.GetWorldCorners()), {0.f, 0.f, 1080.f, 2340.f}, "full screen");
    EXPECT_NEAR(root.canvasScaleFactor(), std::sqrt(2340.f / 1920.f), 1e-4f);
}

// Bar starts as 440 to 640 by 910 to 1010, with its pivot in the centre at 540, 960. Turning swaps
// its half sizes of 100 and 50, which gives 490 to 590 by 860 to 1060.
TEST_F(RectTransformTest, RotationAndScaleTurnTheRectangleAboutItsPivot) {
    RectTransform& root = MakeCanvas();
    RectTransform& bar = CreateUiObject(root, "Bar");
    bar.Place({0.5f, 0.5f}, {0.f, 0.f}, {200.f, 100.f});
    bar.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // counter-clockwise on screen

    ExpectRect(BoxOf(bar.GetWorldCorners()), {490.f, 860.f, 100.f, 200.f}, "turned a quarter");
    // The corner that was bottom-left is now bottom-right.
    EXPECT_TRUE(Near(bar.GetWorldCorners()[0], {590.f, 860.f}, 1e-2f));
    // Both points are chosen to tell the turned rectangle from the unturned one. The first is 90
    // above the pivot, inside only after the turn; the second is 90 to the right, inside only
    // before it.
    EXPECT_TRUE(bar.ContainsScreenPoint({540.f + 40.f, 960.f + 90.f}));
    EXPECT_FALSE(bar.ContainsScreenPoint({540.f + 90.f, 960.f}));

    // The rotation is cleared first, so that the expected box shows the scale alone: 200 * 2 by
    // 100 * 0.5 around the same centre.
    bar.transform().SetLocalEulerAngles({0.f, 0.f, 0.f});
    bar.transform().SetLocalScale({2.f, 0.5f, 1.f});
    ExpectRect(BoxOf(bar.GetWorldCorners()), {340.f, 935.f, 400.f, 50.f}, "scaled");

    bar.transform().SetLocalScale({0.f, 1.f, 1.f});
    Vec2 local;
    // With a width scaled to zero there is no way back from screen to local coordinates, so the
    // call has to report failure. `local` is not read afterwards.
    EXPECT_FALSE(bar.ScreenPointToLocalPoint({540.f, 960.f}, local)) << "scaled to nothing";
}

// The link works both ways. The anchored position counts from the bottom-left anchor and the local
// one from the canvas centre, so 100, 100 becomes 100 - 540 = -440 and 100 - 960 = -860.
TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform& root = MakeCanvas();
    RectTransform& rt = CreateUiObject(root, "Node");
    rt.Place({0.f, 0.f}, {100.f, 100.f}, {50.f, 50.f});
    Frames();
    const Vec3 at = rt.transform().localPosition();
    EXPECT_TRUE(Near(Vec2(at), {-440.f, -860.f})) << "relative to the canvas centre";

    rt.transform().SetLocalPosition(at + Vec3(30.f, -10.f, 0.f));
    // The anchored position follows at once, before a frame runs. The check after the next frame
    // shows that the layout pass keeps the move and does not restore the old place.
    EXPECT_TRUE(Near(rt.anchoredPosition(), {130.f, 90.f}));
    Frames();
    EXPECT_TRUE(Near(rt.GetWorldCorners()[0], {130.f, 90.f})) << "the pivot is the bottom-left corner";

    // The other direction is read after a frame, in which the layout pass writes the local
    // position.
    rt.SetAnchoredPosition({0.f, 0.f});
    Frames();
    EXPECT_TRUE(Near(Vec2(rt.transform().localPosition()), {-540.f, -960.f}));
}

// The anchors span half the width, 540, and the full height, 1920. Reaching 300 by 500 therefore
// takes a sizeDelta of -240 by -1420, while the anchors stay as they were set.
TEST_F(RectTransformTest, SizeHelpersKeepTheAnchors) {
    RectTransform& root = MakeCanvas();
    RectTransform& rt = CreateUiObject(root, "Node");
    rt.SetAnchors({0.25f, 0.f}, {0.75f, 1.f});
    rt.SetSize({300.f, 500.f});
    EXPECT_TRUE(Near(rt.sizeDelta(), {300.f - 540.f, 500.f - 1920.f}));
    EXPECT_TRUE(Near(rt.size(), {300.f, 500.f}));
    rt.SetOffsetMin({10.f, 10.f});
    EXPECT_TRUE(Near(rt.offsetMin(), {10.f, 10.f}));
    EXPECT_EQ(rt.anchorMin(), Vec2(0.25f, 0.f));
}

}  // namespace
}  // namespace engine::test
