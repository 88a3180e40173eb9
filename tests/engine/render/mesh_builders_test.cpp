#include "engine/render/mesh_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive exactly when the triangles of a
// closed mesh wind so that cross(b - a, c - a) points outwards.
double signedVolume(const MeshData& m) {
    double v = 0.0;
    // The bound i + 2 stops at the last whole triple, so an index count that is not a multiple of
    // three is not read past its end.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.positions[m.indices[i]]);
        const glm::dvec3 b(m.positions[m.indices[i + 1]]);
        const glm::dvec3 c(m.positions[m.indices[i + 2]]);
        // Each triangle forms a tetrahedron with the origin. For a 2 x 3 x 4 box around the
        // origin, the two x faces have area 12 at distance 1 and give 12 * 1 / 3 = 4 each; the
        // three pairs add up to 24.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// The area-weighted normals of a closed surface cancel out.
glm::dvec3 normalSum(const MeshData& m) {
    glm::dvec3 sum(0.0);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.positions[m.indices[i]]);
        const glm::dvec3 b(m.positions[m.indices[i + 1]]);
        const glm::dvec3 c(m.positions[m.indices[i + 2]]);
        // Half the cross product points along the face normal and is as long as the triangle's
        // area. A unit box lacking one face would leave a sum of length 1.
        sum += glm::cross(b - a, c - a) * 0.5;
    }
    return sum;
}

// Every triangle is front-facing along its vertices' normals, and normals are unit.
void expectFlatAndWoundConsistently(const MeshData& m) {
    // Consistency comes first because the loops below index positions and normals without further
    // checks. A failing ASSERT returns from this helper only, not from the test that called it.
    ASSERT_TRUE(m.isConsistent());
    ASSERT_FALSE(m.empty());
    for (const glm::vec3& n : m.normals) {
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t ia = m.indices[i];
        const std::uint32_t ib = m.indices[i + 1];
        const std::uint32_t ic = m.indices[i + 2];
        const glm::vec3 face =
            glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
        // A triangle without area has a zero cross product and could not pass the winding check
        // below for any normal.
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << i / 3;
        for (std::uint32_t v : {ia, ib, ic}) {
            ASSERT_GT(glm::dot(face, m.normals[v]), 0.0f)
                << "triangle " << i / 3 << " winds against its normal";
        }
    }
}

struct ClosedShape {
    // Becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    std::string name;
    // A function and not a finished mesh, so the builder runs inside the test and not while the
    // tests are being registered.
    std::function<MeshData()> build;
    double volume;         // expected enclosed volume
    double tolerance;      // relative
    glm::vec3 boundsSize;  // expected bounding box size
};

class ClosedShapes : public ::testing::TestWithParam<ClosedShape> {};

TEST_P(ClosedShapes, AreClosedOutwardAndOfTheRightSize) {
    const ClosedShape& shape = GetParam();
    const MeshData mesh = shape.build();
    expectFlatAndWoundConsistently(mesh);
    // The relative tolerance is turned into an absolute one: the sphere's 5 percent of about 4.19
    // allows 0.21, while the box's 1e-5 of 24 allows 0.00024.
    EXPECT_NEAR(signedVolume(mesh), shape.volume, shape.volume * shape.tolerance);
    // The cube root of the volume squared is an area, which scales the limit with the shape. For a
    // volume of 24 it is about 8.3, so the sum may reach 0.0083.
    EXPECT_LT(glm::length(normalSum(mesh)), 1e-3 * std::cbrt(shape.volume) * std::cbrt(shape.volume));
    const Bounds b = mesh.bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.max[axis] - b.min[axis], shape.boundsSize[axis], 1e-3f) << "axis " << axis;
    }
}

// Area of a regular polygon with n sides inscribed in a circle of radius r.
double polygonArea(int n, double r) {
    // The n triangles from the centre each have area r * r * sin(2 pi / n) / 2. Ten sides at
    // radius 0.5 give 1.25 * sin(36 degrees), about 0.735.
    return 0.5 * n * r * r * std::sin(2.0 * std::numbers::pi / n);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, ClosedShapes,
    ::testing::Values(
        ClosedShape{"box",
                    [] {
                        return meshes::box({2, 3, 4});
                    },
                    24.0,
                    1e-5,
                    {2, 3, 4}},
        ClosedShape{"rounded_box",
                    [] {
                        // Taking the radius 0.3 off both ends of each side leaves the 1.4 x 0.4 x
                        // 2.4 core. Two slabs per axis give the factor 0.6, and the four quarter
                        // cylinders along each axis make one whole one. The parts 1.344 + 2.928 +
                        // 1.188 + 0.113 come to about 5.57.
                        return meshes::roundedBox({2, 1, 3}, 0.3f, 4);
                    },
                    // Core box, slabs on the faces, quarter cylinders on the edges, a sphere
                    // at the corners; the facets cut a little off the round parts.
                    1.4 * 0.4 * 2.4 + 0.6 * (1.4 * 0.4 + 0.4 * 2.4 + 1.4 * 2.4) +
                        std::numbers::pi * 0.09 * (1.4 + 0.4 + 2.4) + 4.0 / 3.0 * std::numbers::pi * 0.027,
                    0.02,
                    {2, 1, 3}},
        ClosedShape{"cylinder",
                    [] { return meshes::cylinder(0.5f, 2.0f, 10); },
                    polygonArea(10, 0.5) * 2.0,
                    1e-4,
                    // Ten sides: vertices at 0 and 180 degrees span x fully; z stops at 72 degrees.
                    {1.0f, 2.0f, std::sin(2 * std::numbers::pi_v<float> * 2 / 10)}},
        ClosedShape{"ramp",
                    [] {
                        // A wedge fills half of its 2 x 1 x 4 bounding box, hence 4.
                        return meshes::ramp({2, 1, 4});
                    },
                    4.0,
                    1e-5,
                    {2, 1, 4}},
        ClosedShape{
            "sphere", [] { return meshes::sphere(1.0f, 2); }, 4.0 / 3.0 * std::numbers::pi, 0.05, {2, 2, 2}},
        ClosedShape{"capsule",
                    [] { return meshes::capsule(0.5f, 3.0f, 12, 4); },
                    std::numbers::pi * 0.25 * 2.0 + 4.0 / 3.0 * std::numbers::pi * 0.125,
                    0.08,
                    {1.0f, 3.0f, 1.0f}},
        ClosedShape{"wheel",
                    [] {
                        // The fields left unset also shape the expected volume, so changing their
                        // defaults means reworking the radii 0.22 and 0.07 and the depths 0.08 and
                        // 0.04 below. Sixteen sides, a multiple of four, let y and z both span the
                        // full 0.8.
                        meshes::WheelDesc d;
                        d.radius = 0.4f;
                        d.width = 0.3f;
                        d.sides = 16;
                        return meshes::wheel(d);
                    },
                    // The tyre's volume less the rim recess, plus the hub standing in it.
                    polygonArea(16, 0.4) * 0.3 - (polygonArea(16, 0.22) - polygonArea(16, 0.07)) * 0.08 -
                        polygonArea(16, 0.07) * 0.04,
                    1e-3,
                    {0.3f, 0.8f, 0.8f}}),
    [](const ::testing::TestParamInfo<ClosedShape>& info) { return info.param.name; });

TEST(MeshBuilders, CountsMatchTheFacets) {
    const MeshData box = meshes::box({1, 1, 1});
    // Four vertices for each of six faces: corners are not shared, since each face needs its own
    // normal.
    EXPECT_EQ(box.vertexCount(), 24u);
    EXPECT_EQ(box.triangleCount(), 12u);

    const MeshData cyl = meshes::cylinder(1.0f, 1.0f, 8);
    // Eight side quads give 16 triangles and each eight-sided cap takes 6, so 28 in all.
    EXPECT_EQ(cyl.triangleCount(), 8u * 2 + 2 * (8u - 2));

    EXPECT_EQ(meshes::sphere(1.0f, 0).triangleCount(), 20u);
    // Each subdivision splits a triangle into four: 20 * 4 * 4 = 320.
    EXPECT_EQ(meshes::sphere(1.0f, 2).triangleCount(), 320u);

    const MeshData plane = meshes::plane({4, 2}, 3);
    // Three cells a side need 4 x 4 vertices, shared between neighbouring cells, and 9 cells make
    // 18 triangles.
    EXPECT_EQ(plane.vertexCount(), 16u);
    EXPECT_EQ(plane.triangleCount(), 18u);
}

TEST(MeshBuilders, PlaneFacesUpAndSpansItsSize) {
    const MeshData plane = meshes::plane({4, 2}, 2, {0.5f, 0.5f, 0.5f, 1});
    expectFlatAndWoundConsistently(plane);
    for (const glm::vec3& n : plane.normals) {
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    }
    const Bounds b = plane.bounds();
    EXPECT_EQ(b.min, glm::vec3(-2, 0, -1));
    EXPECT_EQ(b.max, glm::vec3(2, 0, 1));
}

TEST(MeshBuilders, RampRisesTowardsPlusZ) {
    const MeshData ramp = meshes::ramp({2, 1, 4});
    for (const glm::vec3& p : ramp.positions) {
        // The top surface is the plane y = (z + 2) / 4; nothing pokes above it.
        EXPECT_LE(p.y, (p.z + 2.0f) / 4.0f + 1e-5f);
    }
}

TEST(MeshBuilders, WheelRollsAboutX) {
    meshes::WheelDesc d;
    const MeshData wheel = meshes::wheel(d);
    bool tyre = false;
    bool rim = false;
    for (std::size_t i = 0; i < wheel.vertexCount(); ++i) {
        // Tread normals are radial: no component along the axle.
        const glm::vec3& p = wheel.positions[i];
        // The radius alone would also match side wall vertices on the outer edge; the normal test
        // leaves those out.
        if (std::abs(std::hypot(p.y, p.z) - d.radius) < 1e-4f && std::abs(wheel.normals[i].x) < 1e-4f) {
            tyre = tyre || wheel.colors[i] == d.tyreColor;
        }
        rim = rim || wheel.colors[i] == d.rimColor;
    }
    EXPECT_TRUE(tyre);
    EXPECT_TRUE(rim);
}

TEST(MeshBuilders, RoundedBoxWithoutRadiusIsABox) {
    const MeshData rounded = meshes::roundedBox({1, 2, 3}, 0.0f);
    const MeshData box = meshes::box({1, 2, 3});
    // Exact equality, order included: a zero radius must give the same data as box(), with no
    // collapsed corner triangles.
    EXPECT_EQ(rounded.positions, box.positions);
    EXPECT_EQ(rounded.indices, box.indices);
}

TEST(MeshMerge, TransformsPositionsAndNormalsAndKeepsWindingWhenMirrored) {
    const MeshData box = meshes::box({1, 1, 1});
    MeshData merged;
    AppendMesh(merged, box, glm::translate(glm::mat4(1.0f), {10, 0, 0}));
    // A mirror (negative x scale) with a non-uniform stretch: normals need the inverse transpose.
    AppendMesh(merged, box, glm::scale(glm::mat4(1.0f), {-1, 2, 1}));
    EXPECT_EQ(merged.vertexCount(), 48u);
    EXPECT_EQ(merged.triangleCount(), 24u);
    expectFlatAndWoundConsistently(merged);
    EXPECT_NEAR(signedVolume(merged), 1.0 + 2.0, 1e-5);
    EXPECT_NEAR(merged.bounds().max.x, 10.5f, 1e-5f);
}

// Merging many small pieces into one mesh (static decor) moves the target's arrays a few
// times, not at every piece.
TEST(MeshMerge, ManyAppendsReallocateLogarithmically) {
    const MeshData box = meshes::box({1, 1, 1});
    MeshData merged;
    int reallocations = 0;
    const glm::vec3* before = nullptr;
    for (int i = 0; i < 2000; ++i) {
        AppendMesh(merged, box, glm::translate(glm::mat4(1.0f), {float(i), 0, 0}));
        reallocations += merged.positions.data() != before ? 1 : 0;
        before = merged.positions.data();
    }
    EXPECT_EQ(merged.vertexCount(), 2000u * 24u);
    EXPECT_LE(reallocations, 20);
    EXPECT_TRUE(merged.isConsistent());
}

TEST(MeshMerge, TintMultipliesColours) {
    MeshData box = meshes::box({1, 1, 1}, {1, 0.5f, 1, 1});
    tintMesh(box, {0.5f, 0.5f, 1, 0.5f});
    // Alpha is multiplied too. These factors are exact in binary, so plain equality holds.
    EXPECT_EQ(box.colors.front(), glm::vec4(0.5f, 0.25f, 1, 0.5f));
}

TEST(MeshData, InconsistentArraysAreReported) {
    MeshData m = meshes::box({1, 1, 1});
    // Three indices are added so that the count stays a multiple of three and the out-of-range 999
    // is what must be caught; a box has 24 vertices.
    m.indices.push_back(999);
    m.indices.push_back(0);
    m.indices.push_back(1);
    EXPECT_FALSE(m.isConsistent());
    m = meshes::box({1, 1, 1});
    m.uvs.pop_back();
    EXPECT_FALSE(m.isConsistent());
}

}  // namespace
}  // namespace engine
