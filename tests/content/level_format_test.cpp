#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "content/levels/centerline.h"
#include "content/levels/level_parser.h"
#include "content/levels/road_geometry.h"

namespace Zorvan::Content {
namespace {

using engine::Vec3;

// The label matters because a failure is reported at the line in this helper, not at the caller's.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(Centerline, RunsThroughItsPointsWithTheRoadConventions) {
    // Each point holds a position, a width and a bank in degrees.
    const std::vector<PathPoint> points = {
        {{0, 0, 0}, 8, 0}, {{0, 0, 30}, 8, 10}, {{15, 2, 55}, 6, 10}, {{40, 2, 60}, 6, 0}};
    const Centerline line(points);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The distance at which the curve reaches a control point is not known beforehand, so it
        // is looked up from the position first.
        ExpectNear(line.FrameAt(line.ClosestDistance(points[i].position)).position, points[i].position, 1e-3f,
                   "control point " + std::to_string(i));
    }
    EXPECT_NEAR(line.FrameAt(0.f).distance, 0.f, 1e-6f);
    // A curve cannot be shorter than its chords. The first two add up to about 30 + 29.2 = 59.2,
    // and the third span comes on top.
    EXPECT_GT(line.length(), 30.f + glm::distance(points[1].position, points[2].position));

    // Leaving the first point the road heads +Z, its right is +X and its up +Y.
    const PathFrame start = line.FrameAt(1.f);
    ExpectNear(start.forward, {0, 0, 1}, 0.05f, "forward");
    ExpectNear(start.right, {1, 0, 0}, 0.05f, "right");
    ExpectNear(start.up, {0, 1, 0}, 0.05f, "up");
    EXPECT_NEAR(start.width, 8.f, 0.05f);

    // A positive bank raises the right edge; width and bank run between the points.
    const PathFrame banked = line.FrameAt(line.ClosestDistance(points[1].position));
    EXPECT_NEAR(banked.bank, 10.f, 1e-3f);
    // Ten degrees across the 8 units from edge to edge lift the right side by about 8 * sin(10°) =
    // 1.39, so a margin of 1 also rules out a bank with the wrong sign.
    EXPECT_GT(banked.Point(4.f).y, banked.Point(-4.f).y + 1.f);
    // The halfway point between the second and third control points, whose widths are 8 and 6.
    const PathFrame between = line.FrameAt(line.ClosestDistance({7.5f, 1.f, 42.5f}));
    EXPECT_GT(between.width, 6.f);
    EXPECT_LT(between.width, 8.f);

    // Placements beyond the ends stay on the ends.
    ExpectNear(line.FrameAt(-5.f).position, points.front().position, 1e-4f, "before the start");
    ExpectNear(line.FrameAt(line.length() + 5.f).position, points.back().position, 1e-4f, "after the end");
}

// Where a road comes back beside itself, the search window keeps the car on its own leg.
TEST(Centerline, ClosestDistanceStaysOnTheLegBeingDriven) {
    const Centerline hairpin(
        {{{0, 0, 0}, 8, 0}, {{0, 0, 40}, 8, 0}, {{8, 0, 50}, 8, 0}, {{16, 0, 40}, 8, 0}, {{16, 0, 0}, 8, 0}});
    // Five units from the first leg at x = 0 and eleven from the return leg at x = 16, so an
    // unrestricted search must pick the first.
    const Vec3 nearFirstLeg{5.f, 0.f, 10.f};
    const float anywhere = hairpin.ClosestDistance(nearFirstLeg);
    EXPECT_LT(anywhere, 20.f);
    // The search is centred 10 before the end and reaches 15 to either side, so the result cannot
    // drop below length - 25 although the other leg is nearer.
    const float onReturn = hairpin.ClosestDistance(nearFirstLeg, hairpin.length() - 10.f, 15.f);
    EXPECT_GT(onReturn, hairpin.length() - 25.f);
    EXPECT_GT(hairpin.FrameAt(onReturn).position.x, 14.f) << "on the return leg";
}

// A window that takes in the whole line finds what the unlimited search finds, and one at
// either end of the line, or narrower than a segment, stays on the segments it reaches.
TEST(Centerline, ClosestDistanceWindowsAtTheEndsAndAcrossTheWholeLine) {
    const Centerline line({{{0, 0, 0}, 8, 0}, {{0, 0, 40}, 8, 0}, {{30, 0, 70}, 8, 0}, {{30, 0, 120}, 8, 0}});
    const float length = line.length();
    for (const Vec3 p :
         {Vec3{3.f, 0.f, 5.f}, Vec3{-20.f, 0.f, 60.f}, Vec3{31.f, 2.f, 118.f}, Vec3{15.f, 0.f, 55.f}}) {
        EXPECT_FLOAT_EQ(line.ClosestDistance(p, length * 0.5f, length), line.ClosestDistance(p));
        EXPECT_FLOAT_EQ(line.ClosestDistance(p, 0.f, length * 2.f), line.ClosestDistance(p));
    }
    struct Case {
        Vec3 point;
        float near, window, low, high;
    };
    for (const Case& c : {
             Case{{30.f, 0.f, 120.f}, 0.f, 5.f, 0.f, 10.f},              // the far end, searched at the start
             Case{{0.f, 0.f, 0.f}, length, 5.f, length - 10.f, length},  // the start, searched at the end
             Case{{0.f, 0.f, 20.f}, 20.f, 0.f, 15.f, 25.f},              // a window of nothing
             Case{{0.f, 0.f, 20.f}, -50.f, 10.f, 0.f, 0.f},              // a window before the line
         }) {
        const float d = line.ClosestDistance(c.point, c.near, c.window);
        EXPECT_GE(d, c.low) << c.near << " +- " << c.window;
        EXPECT_LE(d, c.high) << c.near << " +- " << c.window;
    }
}

// Every face of a deck with a ramp faces out of the solid, so it is drawn from outside,
// and none is degenerate; across the road there is only the start, facing back.
TEST(RoadGeometry, DeckFacesPointOutOfTheSlab) {
    const Centerline line({{{0, 0, 0}, 8, 0}, {{0, 0, 30}, 8, 8}, {{20, 0, 50}, 8, 0}});
    constexpr float kThickness = 0.4f;
    // The deck runs from distance 2 to 50, with a ramp from 10 to 20 that rises 1.5.
    const TriangleMesh deck = DeckMesh(line, 2.f, 50.f, kThickness, {{10.f, 20.f, 1.5f}});
    ASSERT_GT(deck.triangleCount(), 20u);
    int checked = 0;
    for (std::size_t t = 0; t < deck.triangleCount(); ++t) {
        const Vec3 a = deck.vertices[deck.indices[3 * t]];
        const Vec3 b = deck.vertices[deck.indices[3 * t + 1]];
        const Vec3 c = deck.vertices[deck.indices[3 * t + 2]];
        const Vec3 cross = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. A zero one has to stop the test
        // here, since normalising it would give NaN.
        ASSERT_GT(glm::length(cross), 1e-6f) << "triangle " << t;
        const Vec3 normal = glm::normalize(cross);
        const Vec3 centroid = (a + b + c) / 3.f;
        const float d = line.ClosestDistance(centroid);
        const PathFrame f = line.FrameAt(d);
        // A normal mostly along the road marks a face that closes the slab across it. Only the one
        // at the start, distance 2, is allowed; a cap at 50 or a wall at the ramp's end fails the
        // distance check.
        if (std::abs(glm::dot(normal, f.forward)) > 0.5f) {
            EXPECT_LT(d, 2.01f) << "triangle " << t << " across the road";
            EXPECT_LT(glm::dot(normal, f.forward), 0.f) << "triangle " << t;
            continue;
        }
        // The reference point lies halfway through the slab under the centreline, so an outward
        // normal points away from it.
        const Vec3 inside = f.Point(0.f, -kThickness * 0.5f);
        EXPECT_GT(glm::dot(normal, centroid - inside), 0.f) << "triangle " << t;
        ++checked;
    }
    // Guards against a mesh whose triangles nearly all took the branch above, which would leave
    // the outward check almost unused.
    EXPECT_GT(checked, 20);
}

TEST(LevelParser, FillsDefaultsAndExpandsCoinRows) {
    const nlohmann::json level = nlohmann::json::parse(R"({
      "name": "Test",
      "path": [{"position": [0, 0, 0]}, {"position": [0, 0, 100]}],
      "pieces": [{"kind": "road", "from": 0, "to": 60}, {"kind": "bridge", "from": 60, "to": 80},
                 {"kind": "road", "from": 80, "to": 100}],
      "objects": [{"kind": "coins", "from": 10, "to": 20, "every": 2.5, "offset": 1},
                  {"kind": "jumpZone", "at": 30, "blastValue": 1, "blastPosition": [0, -1, 0], "blastRange": 5,
                   "angularDrag": 1, "blastTorqueValue": 0},
                  {"kind": "sign", "at": 5, "offset": 6}],
      "ends": [{"kind": "finish", "at": 95}, {"kind": "fall"}],
      "cameras": {"start": {}, "driving": {"followCar": true}, "finisher": {}, "won": {}, "failed": {}},
      "car": {"at": 3},
      "dashboard": {"steeringWheel": {"position": [0, -1, 2]}, "lever": {"position": [1, -1, 2]},
                    "speedArrow": {"position": [-1, -1, 2]}}
    })");
    const LevelDesc desc = ParseLevel(level, "levels/test.json");
    EXPECT_EQ(desc.path.front().width, 8.f);
    EXPECT_EQ(desc.pieces[1].breakable, false);
    // Without its own value, the collapse starts where the bridge piece does, at 60.
    EXPECT_EQ(desc.pieces[1].collapseFrom, 60.f);

    std::vector<float> coins;
    for (const ObjectDesc& o : desc.objects) {
        if (o.kind == ObjectKind::Coin) {
            coins.push_back(o.place.at);
            EXPECT_EQ(o.place.offset, 1.f);
            EXPECT_EQ(o.place.height, 1.f);
        }
    }
    // Both ends of the row get a coin: (20 - 10) / 2.5 + 1 = 5.
    EXPECT_EQ(coins, (std::vector<float>{10.f, 12.5f, 15.f, 17.5f, 20.f}));
    // The five coins take indices 0 to 4, which puts the jump zone at 5 and the sign at 6. The
    // zero width stands for the whole road.
    EXPECT_EQ(desc.objects[5].jump.size, Vec3(0.f, 3.f, 2.f)) << "a jump zone spans the road by default";
    EXPECT_EQ(desc.objects[6].model, "arrowRight");
    EXPECT_EQ(desc.ends[1].depth, 10.f);
    EXPECT_TRUE(desc.camera(CameraRole::Driving).followCar);
    EXPECT_EQ(desc.camera(CameraRole::Won).fieldOfView, 60.f);
}

}  // namespace
}  // namespace Zorvan::Content
