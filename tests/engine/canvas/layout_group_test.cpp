// Rows, columns, grids and fitters: the rectangles they give their children.
#include "canvas_fixture.h"
#include "engine/canvas/content_size_fitter.h"
#include "engine/canvas/grid_layout_group.h"
#include "engine/canvas/layout_element.h"
#include "engine/canvas/linear_layout_group.h"

namespace engine::test {
namespace {

// Corner 0 is taken as the bottom-left and corner 2 as the one diagonally opposite, so the result
// holds only for nodes that are not rotated. A node turned by 90 degrees would come out with a
// negative width.
Rect ScreenRect(const RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// The tolerance of a hundredth absorbs float rounding from divisions such as 500 / 3. `what` names
// the node, as several are checked per test.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-2f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-2f) << what;
}

struct LayoutGroupTest : CanvasFixture {
    RectTransform& root = MakeCanvas();

    // A group node covering `box` of the screen.
    template <class G>
    G& Group(Rect box) {
        RectTransform& rt = CreateUiObject(root, "Group");
        rt.Place({0.f, 0.f}, box.min(), box.size(), {0.f, 0.f});
        return rt.object().AddComponent<G>();
    }
    // A size of -1 stands for "not stated": a child with flexibleWidth -1 gets no share of the
    // leftover unless the group forces expansion. The returned reference is the child's rectangle,
    // which is what the tests measure.
    RectTransform& Child(LayoutGroup& group, std::string name, float minWidth, float preferredWidth,
                         float flexibleWidth = -1.f, float preferredHeight = -1.f) {
        RectTransform& rt = CreateUiObject(*group.GetComponent<RectTransform>(), std::move(name));
        LayoutElement& e = rt.object().AddComponent<LayoutElement>();
        e.minWidth = minWidth;
        e.preferredWidth = preferredWidth;
        e.flexibleWidth = flexibleWidth;
        e.preferredHeight = preferredHeight;
        return rt;
    }
};

// Padding reads left, right, top, bottom. The width to share is 1000 - 10 - 20 - 2 * 10 = 950, and
// the preferred widths use 450 of it, which leaves 500. Only C is flexible, so it gets 150 + 500 =
// 650. Heights are 200 - 5 - 15 = 180, starting at the bottom padding of 15.
TEST_F(LayoutGroupTest, ARowGivesPreferredWidthsThenTheRestToFlexibleChildren) {
    auto& row = Group<HorizontalLayoutGroup>({0.f, 0.f, 1000.f, 200.f});
    row.padding = {10.f, 20.f, 5.f, 15.f};
    row.spacing = 10.f;
    row.childForceExpandWidth = false;
    RectTransform& a = Child(row, "A", 50.f, 100.f);
    RectTransform& b = Child(row, "B", -1.f, 200.f);
    RectTransform& c = Child(row, "C", -1.f, 150.f, 1.f);
    Frames();
    ExpectRect(ScreenRect(a), {10.f, 15.f, 100.f, 180.f}, "A");
    ExpectRect(ScreenRect(b), {120.f, 15.f, 200.f, 180.f}, "B");
    ExpectRect(ScreenRect(c), {330.f, 15.f, 650.f, 180.f}, "C takes the leftover 500");

    row.childForceExpandWidth = true;  // every child flexible: the leftover splits three ways
    Frames();
    EXPECT_NEAR(ScreenRect(a).width, 100.f + 500.f / 3.f, 1e-2f);
    // The right edge stays at 1000 - 20 however the leftover is split, because the children use up
    // the whole width between the paddings.
    EXPECT_NEAR(ScreenRect(c).x + ScreenRect(c).width, 980.f, 1e-2f);

    // Only the order is asserted here; the widths are covered by the checks before it.
    row.reverseArrangement = true;
    Frames();
    EXPECT_LT(ScreenRect(c).x, ScreenRect(a).x);
}

// The minimums add up to 200 and the preferred widths to 800. The 500 available lies (500 - 200) /
// (800 - 200) = 0.5 of the way between, so each child gets 100 + 0.5 * 300 = 250.
TEST_F(LayoutGroupTest, ASqueezedRowMovesFromPreferredTowardsMinimum) {
    auto& row = Group<HorizontalLayoutGroup>({0.f, 0.f, 500.f, 100.f});
    row.childForceExpandWidth = false;
    RectTransform& a = Child(row, "A", 100.f, 400.f);
    RectTransform& b = Child(row, "B", 100.f, 400.f);
    Frames();
    ExpectRect(ScreenRect(a), {0.f, 0.f, 250.f, 100.f}, "A halfway");
    ExpectRect(ScreenRect(b), {250.f, 0.f, 250.f, 100.f}, "B halfway");
}

// The two counted children form a block of 100 + 10 + 50 = 160, which starts at (1000 - 160) / 2 =
// 420, so B starts at 420 + 100 + 10 = 530. Vertically each child is centred by its own height:
// (200 - 40) / 2 = 80 and (200 - 60) / 2 = 70.
TEST_F(LayoutGroupTest, WithoutSizeControlChildrenKeepTheirSizeAndAreAligned) {
    auto& row = Group<HorizontalLayoutGroup>({0.f, 0.f, 1000.f, 200.f});
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    row.spacing = 10.f;
    row.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& a = CreateUiObject(*row.GetComponent<RectTransform>(), "A");
    a.SetSizeDelta({100.f, 40.f});
    RectTransform& b = CreateUiObject(*row.GetComponent<RectTransform>(), "B");
    b.SetSizeDelta({50.f, 60.f});
    // An inactive child must add neither its width nor a gap; if it did, A would start left of
    // 420.
    RectTransform& skipped = CreateUiObject(*row.GetComponent<RectTransform>(), "Skipped");
    skipped.object().SetActive(false);
    RectTransform& free = CreateUiObject(*row.GetComponent<RectTransform>(), "Free");
    free.object().AddComponent<LayoutElement>().ignoreLayout = true;
    // With no pivot argument the pivot lands on the anchor, so this rectangle starts at the
    // origin. It must stay there, since the row may neither move it nor count it.
    free.Place({0.f, 0.f}, {0.f, 0.f}, {10.f, 10.f});
    Frames();
    ExpectRect(ScreenRect(a), {420.f, 80.f, 100.f, 40.f}, "A centred");
    ExpectRect(ScreenRect(b), {530.f, 70.f, 50.f, 60.f}, "B centred");
    ExpectRect(ScreenRect(free), {0.f, 0.f, 10.f, 10.f}, "ignored");
}

// The first child is the upper one. The stack is 100 + 20 + 200 = 320 high and rests on the bottom
// edge, so B spans 0 to 200 and A starts at 200 + 20 = 220. Neither child states a width, yet both
// get the full 600 from the group's default width settings.
TEST_F(LayoutGroupTest, AColumnStacksFromItsAlignedEdge) {
    auto& column = Group<VerticalLayoutGroup>({0.f, 0.f, 600.f, 1000.f});
    column.spacing = 20.f;
    column.childForceExpandHeight = false;
    column.childAlignment = TextAnchor::LowerCenter;
    RectTransform& a = Child(column, "A", -1.f, -1.f, -1.f, 100.f);
    RectTransform& b = Child(column, "B", -1.f, -1.f, -1.f, 200.f);
    Frames();
    ExpectRect(ScreenRect(a), {0.f, 220.f, 600.f, 100.f}, "A");
    ExpectRect(ScreenRect(b), {0.f, 0.f, 600.f, 200.f}, "B at the bottom");
}

// Cells fill from the top: the first has its bottom at 1000 - 5 - 50 = 945, and each further row
// is 50 + 20 = 70 lower, giving 875 and 805. The second column starts at 5 + 100 + 10 = 115.
TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCorner) {
    auto& grid = Group<GridLayoutGroup>({0.f, 0.f, 1000.f, 1000.f});
    grid.cellSize = {100.f, 50.f};
    grid.spacing = {10.f, 20.f};
    grid.padding = {5.f, 0.f, 5.f, 0.f};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&CreateUiObject(*grid.GetComponent<RectTransform>(), "Cell" + std::to_string(i)));
    }
    Frames();
    ExpectRect(ScreenRect(*cells[0]), {5.f, 945.f, 100.f, 50.f}, "first cell, top-left");
    ExpectRect(ScreenRect(*cells[1]), {115.f, 945.f, 100.f, 50.f}, "second, same row");
    ExpectRect(ScreenRect(*cells[2]), {5.f, 875.f, 100.f, 50.f}, "third, next row");
    ExpectRect(ScreenRect(*cells[4]), {5.f, 805.f, 100.f, 50.f}, "fifth, third row");

    // Five cells in two columns make three rows. The block keeps its place and only the order
    // inside it flips, so the first cell moves to column two, x 115, and to the lowest row, y 805.
    grid.startCorner = GridLayoutGroup::Corner::LowerRight;
    Frames();
    ExpectRect(ScreenRect(*cells[0]), {115.f, 805.f, 100.f, 50.f}, "mirrored on both axes");

    grid.startCorner = GridLayoutGroup::Corner::UpperLeft;
    // constraintCount is still 2 but no longer limits the columns; the last check shows this, as
    // the fifth cell is in the top row.
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    grid.childAlignment = TextAnchor::UpperCenter;
    Frames();  // nine columns fit, five cells used: the block of five is centred
    // The width inside the padding is 995 and the used block is 540 wide, so the first cell starts
    // at 5 + 227.5 = 232.5. Centring nine columns instead would put it further left.
    EXPECT_NEAR(ScreenRect(*cells[0]).x, 5.f + (995.f - (5.f * 100.f + 4.f * 10.f)) * 0.5f, 1e-2f);
    EXPECT_NEAR(ScreenRect(*cells[4]).y, 945.f, 1e-2f);
}

// The column prefers 5 + 100 + 10 + 50 + 5 = 170, which replaces the starting height of 10. Anchor
// and pivot are at the top, so the top edge stays at 1920 - 100 = 1820 and the bottom moves down
// to 1650. The width stays 400 because only the vertical fit is set.
TEST_F(LayoutGroupTest, AFitterSizesItsNodeToItsGroupsPreferredSize) {
    RectTransform& node = CreateUiObject(root, "List");
    node.Place({0.5f, 1.f}, {0.f, -100.f}, {400.f, 10.f}, {0.5f, 1.f});
    auto& column = node.object().AddComponent<VerticalLayoutGroup>();
    column.padding = {0.f, 0.f, 5.f, 5.f};
    column.spacing = 10.f;
    Child(column, "A", -1.f, -1.f, -1.f, 100.f);
    Child(column, "B", -1.f, -1.f, -1.f, 50.f);
    auto& fitter = node.object().AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::Fit::PreferredSize;
    Frames();
    ExpectRect(ScreenRect(node), {340.f, 1820.f - 170.f, 400.f, 170.f}, "grown downwards from its top pivot");
    // An exact comparison works because the sum consists of small whole numbers, which floats hold
    // without rounding.
    EXPECT_EQ(LayoutQuery::Sizes(node, RectAxis::Vertical).preferred, 170.f);
}

}  // namespace
}  // namespace engine::test
