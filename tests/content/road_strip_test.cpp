/*
 * Checks the road mesh and the path under it, from a list of points with position, width and bank.
 * Frames are compared with the points they came from, and the mesh is then searched for the
 * corners, colours and windings those frames imply. Kerb and dash patterns are read back from
 * triangle colours, by centroid or by sampling a spot on the surface. The last tests cover the
 * path alone: interpolation, clamping, and input with too few distinct points.
 */
#include "content/model/road_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Zorvan::Content {
namespace {

// Roll of a frame's right vector about its forward direction, measured against the
// horizontal right: the bank the path was asked for.
float measuredBank(const RoadFrame& f) {
    // For a road along +Z this cross product gives +X, the driver's right. A vertical forward
    // would give a zero vector that cannot be normalized, so the paths here must not go straight
    // up.
    const glm::vec3 flatRight = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f.forward));
    const glm::vec3 flatUp = glm::cross(f.forward, flatRight);
    // The angle is positive when the right vector tilts upward: at a bank of 10 degrees the two
    // dot products are about 0.174 and 0.985.
    return glm::degrees(std::atan2(glm::dot(f.right, flatUp), glm::dot(f.right, flatRight)));
}

// Searches by distance, so the tests do not depend on the order in which the builder emits
// vertices.
bool hasVertexNear(const engine::MeshData& mesh, glm::vec3 p, float tolerance = 1e-3f) {
    for (const glm::vec3& q : mesh.positions) {
        if (glm::distance(p, q) < tolerance) {
            return true;
        }
    }
    return false;
}

RoadStripDesc curvyDesc() {
    // Neighbouring points differ in both width and bank, so a frame built from the wrong point
    // shows up.
    RoadStripDesc d;
    d.points = {{{0, 0, 0}, 6.0f, 0.0f},
                {{0, 1, 20}, 7.0f, 12.0f},   // climbing and banked
                {{10, 2, 35}, 6.0f, -8.0f},  // turning right, banked the other way
                {{25, 2, 40}, 5.0f, 0.0f}};
    return d;
}

TEST(RoadStrip, EdgesSitAtTheRequestedWidthAndBank) {
    const RoadStripDesc desc = curvyDesc();
    const RoadStrip road = BuildRoadStrip(desc);
    // One frame per point is needed before the loop may use the same index for both lists.
    ASSERT_EQ(road.frames.size(), 4u);
    for (std::size_t i = 0; i < road.frames.size(); ++i) {
        const RoadFrame& f = road.frames[i];
        const RoadPoint& p = desc.points[i];
        EXPECT_NEAR(glm::distance(f.leftEdge(), f.rightEdge()), p.width, 1e-4f) << "point " << i;
        EXPECT_NEAR(measuredBank(f), p.bankDegrees, 1e-3f) << "point " << i;
        EXPECT_NEAR(glm::distance(f.position, p.position), 0.0f, 1e-5f);
        // The mesh really has its top corners there.
        EXPECT_TRUE(hasVertexNear(road.mesh, f.leftEdge())) << "point " << i;
        EXPECT_TRUE(hasVertexNear(road.mesh, f.rightEdge())) << "point " << i;
    }
}

TEST(RoadStrip, PositiveBankRaisesTheRightEdge) {
    RoadStripDesc d;
    d.points = {{{0, 0, 0}, 6.0f, 10.0f}, {{0, 0, 10}, 6.0f, 10.0f}};
    const RoadStrip road = BuildRoadStrip(d);
    const RoadFrame& f = road.frames.front();
    EXPECT_GT(f.rightEdge().y, f.leftEdge().y);
    EXPECT_GT(f.rightEdge().x, f.leftEdge().x);  // +X is right when driving along +Z
    // Half the 6 m width is 3 m, which raises the edge by 3 * sin(10 degrees), about 0.52 m.
    EXPECT_NEAR(f.rightEdge().y, 3.0f * std::sin(glm::radians(10.0f)), 1e-4f);
}

TEST(RoadStrip, IsConsistentAndFacesMostlyUpOnTop) {
    const RoadStrip road = BuildRoadStrip(curvyDesc());
    ASSERT_TRUE(road.mesh.isConsistent());
    for (std::size_t i = 0; i + 2 < road.mesh.indices.size(); i += 3) {
        const auto& pos = road.mesh.positions;
        const auto& idx = road.mesh.indices;
        // The cross product follows the winding, so a positive dot with the stored normal means
        // both face the same way. A triangle without area gives zero and fails too.
        const glm::vec3 face = glm::cross(pos[idx[i + 1]] - pos[idx[i]], pos[idx[i + 2]] - pos[idx[i]]);
        ASSERT_GT(glm::dot(face, road.mesh.normals[idx[i]]), 0.0f);
    }
    for (const glm::vec3& n : road.mesh.normals) {
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

// Calls fn(centroid, colour) for every triangle; a triangle has one colour.
template <class Fn>
void forEachTriangle(const engine::MeshData& mesh, Fn fn) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 c = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                             mesh.positions[mesh.indices[i + 2]]) /
                            3.0f;
        fn(c, mesh.colors[mesh.indices[i]]);
    }
}

// Colour of the top surface under (x, z) on a flat road along +Z.
glm::vec4 colorAt(const RoadStrip& road, float x, float z) {
    // Tests the triangle's bounding box in x and z, not the triangle itself. That is enough for
    // patches aligned with the axes whose two triangles share a colour, and the first match in
    // index order wins.
    for (std::size_t i = 0; i + 2 < road.mesh.indices.size(); i += 3) {
        glm::vec2 lo(1e9f);
        glm::vec2 hi(-1e9f);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = road.mesh.positions[road.mesh.indices[i + k]];
            lo = glm::min(lo, glm::vec2(p.x, p.z));
            hi = glm::max(hi, glm::vec2(p.x, p.z));
        }
        // The strict comparisons skip faces that stand upright along the road, and also samples
        // right on a seam, so callers pick points inside a patch.
        if (x > lo.x && x < hi.x && z > lo.y && z < hi.y) {
            return road.mesh.colors[road.mesh.indices[i]];
        }
    }
    // A miss returns transparent black, which equals the result of another miss; callers comparing
    // two roads need one known colour as well.
    return glm::vec4(0.0f);
}

TEST(RoadStrip, KerbsAlternateAlongBothEdgesAndDashesMarkTheCentre) {
    RoadStripDesc d;
    d.points = {{{0, 0, 0}, 8.0f, 0.0f}, {{0, 0, 30}, 8.0f, 0.0f}};
    d.thickness = 0.0f;
    const RoadStrip road = BuildRoadStrip(d);
    // Sets, indexed by side with 0 for negative x, count a block once however many triangles it is
    // made of.
    std::set<int> red[2];
    std::set<int> white[2];
    int dashes = 0;
    forEachTriangle(road.mesh, [&](glm::vec3 c, glm::vec4 color) {
        // Blocks are numbered from the start of the road: with 1.2 m blocks, a centroid at z = 4
        // lies in block 3, a white one.
        const int block = static_cast<int>(std::floor(c.z / d.kerbLength));
        const int side = c.x < 0 ? 0 : 1;
        if (color == d.kerbColorA || color == d.kerbColorB) {
            // Kerbs only cover the outer kerbWidth of each side.
            EXPECT_GE(std::abs(c.x), 4.0f - d.kerbWidth);
            (color == d.kerbColorA ? red : white)[side].insert(block);
        }
        if (color == d.markingColor) {
            ++dashes;
            EXPECT_LE(std::abs(c.x), d.markingWidth * 0.5f);
            // The pattern starts with a dash at z = 0, so the remainder within one dash and gap
            // must fall in the dash part.
            EXPECT_LT(std::fmod(c.z, d.dashLength + d.dashGap), d.dashLength)
                << "marking in a gap at " << c.z;
        }
    });
    // Without a single dash the checks in the callback would never have run.
    EXPECT_GT(dashes, 0);
    for (int side = 0; side < 2; ++side) {
        // 30 m of 1.2 m blocks: 13 red and 12 white on each side, never swapped.
        EXPECT_EQ(red[side].size(), 13u);
        EXPECT_EQ(white[side].size(), 12u);
        for (int b : red[side]) {
            EXPECT_EQ(b % 2, 0) << "red kerb on an odd block";
        }
        for (int b : white[side]) {
            EXPECT_EQ(b % 2, 1) << "white kerb on an even block";
        }
    }
    // In a gap of the dashes the middle is plain road.
    EXPECT_EQ(colorAt(road, 0.0f, 3.0f), d.roadColor);
    EXPECT_EQ(colorAt(road, 0.0f, 1.0f), d.markingColor);
}

TEST(RoadStrip, PhaseDistanceContinuesTheKerbRhythm) {
    RoadStripDesc whole;
    whole.points = {{{0, 0, 0}, 6.0f, 0.0f}, {{0, 0, 6.0f}, 6.0f, 0.0f}};
    RoadStripDesc second = whole;
    second.points = {{{0, 0, 3.0f}, 6.0f, 0.0f}, {{0, 0, 6.0f}, 6.0f, 0.0f}};
    // The second strip starts 3 m into the whole one. Counted from its own start, z = 4 would be 1
    // m along, in red block 0, instead of white block 3.
    second.phaseDistance = 3.0f;
    const RoadStrip a = BuildRoadStrip(whole);
    const RoadStrip b = BuildRoadStrip(second);
    // At x = -2.9 the sample lies 0.1 m inside the left edge, on the kerb. The four z values fall
    // in blocks 2, 3, 4 and 4, so both colours are compared.
    for (float z : {3.3f, 4.0f, 5.0f, 5.9f}) {
        EXPECT_EQ(colorAt(a, -2.9f, z), colorAt(b, -2.9f, z)) << "at z = " << z;
        EXPECT_EQ(colorAt(a, 0.0f, z), colorAt(b, 0.0f, z)) << "at z = " << z;
    }
    EXPECT_EQ(colorAt(a, -2.9f, 4.0f), whole.kerbColorB);  // the fourth block (3.6 to 4.8) is white
}

TEST(RoadPath, FramesInterpolateAndClamp) {
    const std::vector<RoadPoint> points{{{0, 0, 0}, 4.0f, 0.0f}, {{0, 0, 10}, 8.0f, 20.0f}};
    const RoadPath path(points);
    EXPECT_FLOAT_EQ(path.length(), 10.0f);
    // Halfway along, width and bank are the means of the end values: (4 + 8) / 2 = 6 and (0 + 20)
    // / 2 = 10.
    const RoadFrame mid = path.frameAt(5.0f);
    EXPECT_NEAR(mid.width, 6.0f, 1e-5f);
    EXPECT_NEAR(mid.bankDegrees, 10.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(mid.position, glm::vec3(0, 0, 5)), 0.0f, 1e-5f);
    // Distances outside the path land on its ends, 0 and 10, instead of extrapolating.
    EXPECT_EQ(path.frameAt(-3.0f).distance, 0.0f);
    EXPECT_EQ(path.frameAt(99.0f).distance, 10.0f);
}

TEST(RoadPath, DropsDuplicatePointsAndNeedsTwo) {
    // The repeated first point would make a segment of no length, which has no direction; two of
    // the three points remain.
    const std::vector<RoadPoint> points{{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 5}}};
    EXPECT_EQ(RoadPath(points).pointCount(), 2u);
    const std::vector<RoadPoint> single{{{1, 2, 3}}};
    EXPECT_TRUE(RoadPath(single).empty());
    RoadStripDesc d;
    d.points = single;
    // Too few points yield an empty mesh, so a caller can detect this case with empty().
    EXPECT_TRUE(BuildRoadStrip(d).mesh.empty());
}

}  // namespace
}  // namespace Zorvan::Content
