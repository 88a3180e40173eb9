/*
 * Checks the builders that turn a centerline and piece settings into level parts: side walls, the
 * gaps between taken spans, a bridge's planks and rails, and standing triggers. The geometry tests
 * share one straight road at x = 0, so a vertex's x alone tells which side it is on and how far
 * out. Meshes are compared with a single wall or measured by their own vertices, and the trigger
 * test builds a real object in a small world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "content/levels/centerline.h"
#include "content/templates/bridge_template.h"
#include "content/templates/layers.h"
#include "content/templates/piece_builder.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"

namespace Zorvan::Content {
namespace {

// A straight road along +Z, 8 m wide: its right edge is at +X.
Centerline Straight() {
    return Centerline({{.position = {0.f, 0.f, 0.f}}, {.position = {0.f, 0.f, 40.f}}});
}

TEST(SideWalls, BuildsTheChosenEdgesAsOneMeshWithTheirOwnIndices) {
    const Centerline line = Straight();
    const TriangleMesh one = WallMesh(line, 5.f, 25.f, 1.f, 1.f, 0.3f);
    // With an empty reference wall the count checks below would compare zero with zero and prove
    // nothing.
    ASSERT_FALSE(one.indices.empty());
    struct Case {
        Sides sides;
        int walls;
        bool anyLeft, anyRight;
    };
    for (const Case& c : {Case{{true, true}, 2, true, true}, Case{{true, false}, 1, true, false},
                          Case{{false, true}, 1, false, true}, Case{{false, false}, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.sides.left << " right " << c.sides.right);
        const TriangleMesh mesh = SideWalls(line, 5.f, 25.f, c.sides, 1.f, 0.3f);
        EXPECT_EQ(mesh.vertices.size(), one.vertices.size() * c.walls);
        EXPECT_EQ(mesh.indices.size(), one.indices.size() * c.walls);
        // The sign of x is enough to name the edge, as the centerline runs along x = 0. With no
        // walls the loop never runs and both flags stay false.
        bool left = false, right = false;
        for (const engine::Vec3& v : mesh.vertices) {
            (v.x < 0.f ? left : right) = true;
        }
        EXPECT_EQ(left, c.anyLeft);
        EXPECT_EQ(right, c.anyRight);
        for (std::uint32_t i : mesh.indices) {
            ASSERT_LT(i, mesh.vertices.size()) << "every index names a vertex of the joined mesh";
        }
    }
    // The second wall's triangles are its own, not the first wall's again.
    const TriangleMesh both = SideWalls(line, 5.f, 25.f, {}, 1.f, 0.3f);
    // Both walls have the same index count, so the second starts halfway. Indices left unshifted
    // by the first wall's vertex count would still pass the range check above, yet draw the first
    // wall twice.
    const std::size_t half = both.indices.size() / 2;
    EXPECT_GE(both.indices[half], one.vertices.size());
}

TEST(SpansOutside, LeavesWhatNoSpanCovers) {
    using Spans = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        Spans taken;
        Spans left;
    };
    const Case cases[] = {
        {"nothing taken", {}, {{10.f, 50.f}}},
        {"a span inside", {{20.f, 30.f}}, {{10.f, 20.f}, {30.f, 50.f}}},
        {"spans over both ends, given out of order", {{45.f, 60.f}, {0.f, 12.f}}, {{12.f, 45.f}}},
        {"overlapping spans", {{20.f, 30.f}, {25.f, 35.f}}, {{10.f, 20.f}, {35.f, 50.f}}},
        {"a span outside", {{60.f, 70.f}}, {{10.f, 50.f}}},
        {"all taken", {{0.f, 100.f}}, {}},
    };
    for (const Case& c : cases) {
        // The order of the remaining spans counts here. Taken spans are clipped to 10..50 first in
        // effect: 45..60 and 0..12 leave 12..45.
        EXPECT_EQ(SpansOutside(10.f, 50.f, c.taken), c.left) << c.what;
    }
}

// Faces of two meshes in one plane flicker against each other: the planks' ends stay
// clear of the rails' inner faces.
TEST(BridgePlan, PlanksStopShortOfTheRails) {
    const Centerline line = Straight();
    PieceDesc piece{.kind = PieceKind::Bridge, .from = 10.f, .to = 22.f};
    const BridgePlan plan = PlanBridge(line, piece, "test/bridge");
    const float halfWidth = line.FrameAt(16.f).width * 0.5f;
    // Starts at ten half widths, 40 m here, so that the first rail vertex replaces it.
    float railInner = halfWidth * 10.f;
    for (const engine::Vec3& v : plan.railsShape->parts.front().vertices) {
        railInner = std::min(railInner, std::abs(v.x));
    }
    EXPECT_NEAR(railInner, halfWidth, 1e-4f);
    // With rails at 4 m, half a plank must stay below 3.99 m.
    EXPECT_LT(plan.plankSize.x * 0.5f, railInner - 0.01f);
}

TEST(StandingTrigger, StandsOnItsPointAsATriggerOnTheTriggerLayer) {
    engine::World world;
    engine::Object& root = world.CreateObject("Root");
    const engine::Quat turn = engine::AngleAxis(90.f, engine::kUp);
    engine::BoxCollider& box = AddStandingTrigger(root, "Gate", {1.f, 2.f, 3.f}, turn, {10.f, 6.f, 2.f});
    const engine::Object& gate = box.object();
    EXPECT_EQ(gate.name(), "Gate");
    EXPECT_EQ(gate.transform().parent(), &root.transform());
    EXPECT_EQ(gate.layer(), Layers::kTriggers);
    EXPECT_TRUE(box.isTrigger());
    EXPECT_EQ(gate.transform().localPosition(), engine::Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(box.size(), engine::Vec3(10.f, 6.f, 2.f));
    // A box 6 m high has its centre 3 m above the object's origin.
    EXPECT_EQ(box.center(), engine::Vec3(0.f, 3.f, 0.f)) << "its bottom lies on the road";
}

}  // namespace
}  // namespace Zorvan::Content
