// Which graphic takes a touch: the topmost one that is a raycast target, inside its
// rectangle and its masks, under groups that block raycasts.
#include "canvas_fixture.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_mask.h"

namespace engine::test {
namespace {

struct RaycastTest : CanvasFixture {
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;

    RaycastTest() {
        RectTransform& below = MakeCanvas("Below", -1);
        Box(below, "Underlay", {0.f, 0.f, 1080.f, 1920.f});

        RectTransform& a = MakeCanvas("Main", 0);
        Box(a, "Back", {0.f, 0.f, 1080.f, 1920.f});
        Box(a, "Left", {100.f, 100.f, 400.f, 400.f});
        Box(a, "LeftTop", {300.f, 300.f, 400.f, 400.f});
        Box(a, "Pass", {700.f, 100.f, 200.f, 200.f}).raycastTarget = false;
        RectTransform& g = Node(a, "Group", {700.f, 500.f, 200.f, 200.f});
        group = &g.object().AddComponent<CanvasGroup>();
        group->blocksRaycasts = false;
        Box(g, "InGroup", {0.f, 0.f, 200.f, 200.f});
        RectTransform& m = Node(a, "Mask", {100.f, 1000.f, 300.f, 300.f});
        mask = &m.object().AddComponent<RectMask>();
        Box(m, "Masked", {100.f, 100.f, 400.f, 100.f});  // pokes out to the right of the mask
        Box(a, "Hidden", {700.f, 1000.f, 200.f, 200.f}).object().SetActive(false);
        Box(a, "Disabled", {700.f, 1300.f, 200.f, 200.f}).SetEnabled(false);

        RectTransform& b = MakeCanvas("Top", 5);
        Box(b, "Popup", {900.f, 1700.f, 100.f, 100.f});
    }

    std::string HitAt(Vec2 p) {
        Graphic* g = ui.Raycast(p);
        return g ? g->object().name() : "nothing";
    }
};

TEST_F(RaycastTest, TheTopmostTargetUnderThePointTakesIt) {
    const std::pair<Vec2, const char*> cases[] = {
        {{150.f, 150.f}, "Left"},     // only Left there
        {{350.f, 350.f}, "LeftTop"},  // the later sibling is drawn over the earlier
        {{800.f, 200.f}, "Back"},     // not a raycast target: passes through
        {{800.f, 600.f}, "Back"},     // its group does not block raycasts
        {{250.f, 1150.f}, "Masked"},  // inside the mask
        {{500.f, 1150.f}, "Back"},    // inside the graphic, outside its mask
        {{800.f, 1100.f}, "Back"},    // inactive object
        {{800.f, 1400.f}, "Back"},    // disabled graphic
        {{950.f, 1750.f}, "Popup"},   // the canvas with the higher sort order is on top
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(HitAt(point), expected) << point.x << ", " << point.y;
    }
}

TEST_F(RaycastTest, RaycastAllListsEveryTargetTopmostFirst) {
    std::vector<std::string> names;
    for (Graphic* g : ui.RaycastAll({350.f, 350.f})) {
        names.push_back(g->object().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LeftTop", "Left", "Back", "Underlay"}));
}

TEST_F(RaycastTest, GroupsAndMasksApplyAsTheyChange) {
    group->blocksRaycasts = true;
    EXPECT_EQ(HitAt({800.f, 600.f}), "InGroup");
    mask->SetEnabled(false);
    EXPECT_EQ(HitAt({500.f, 1150.f}), "Masked");
    world.Destroy(world.activeScene().root(2));  // the top canvas
    Frames();
    EXPECT_EQ(HitAt({950.f, 1750.f}), "Back");
}

TEST_F(RaycastTest, ATransparentGraphicStillTakesTouches) {
    Box(*world.activeScene().root(2).GetComponent<RectTransform>(), "Invisible", {0.f, 0.f, 50.f, 50.f},
        Color::Clear());
    EXPECT_EQ(HitAt({25.f, 25.f}), "Invisible");
}

}  // namespace
}  // namespace engine::test
