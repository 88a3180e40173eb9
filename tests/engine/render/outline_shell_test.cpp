/*
 * Checks the shell mesh derived from a render mesh for outlines. Vertices that share a position
 * are welded into one with an averaged normal, while triangles and their windings stay as they
 * were. The index list is also cut into consecutive clusters, each with bounds around its own
 * triangles. A box shows the welding, and a large plane forces more than one cluster.
 */
#include "engine/render/outline_shell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/mesh_builders.h"

namespace engine {
namespace {

TEST(OutlineShell, WeldsCornersAndPointsEachAlongTheMeanOfItsFaces) {
    const MeshData box = meshes::box({2, 2, 2});
    const OutlineShell shell = BuildOutlineShell(box);
    ASSERT_TRUE(shell.mesh.isConsistent());
    EXPECT_EQ(shell.mesh.vertexCount(), 8u) << "a box has 8 corners, whatever its face split";
    EXPECT_EQ(shell.mesh.triangleCount(), box.triangleCount());
    for (std::size_t v = 0; v < shell.mesh.vertexCount(); ++v) {
        // The box is centred on the origin, so a corner's direction is its diagonal. If one face
        // counts twice, the normal is (2, 1, 1) / sqrt(6) and its dot product with the diagonal is
        // about 0.94, still over 0.9.
        const glm::vec3 out = glm::normalize(shell.mesh.positions[v]);
        // Mostly diagonal (a face's own normal would give 0.58): faces split in two
        // triangles weigh a corner by the triangles' areas, not exactly evenly.
        EXPECT_GT(glm::dot(shell.mesh.normals[v], out), 0.9f) << "corner " << v << " points out diagonally";
        EXPECT_NEAR(glm::length(shell.mesh.normals[v]), 1.0f, 1e-5f);
    }
    // Windings kept: every face still faces away from the centre.
    for (std::size_t i = 0; i < shell.mesh.indices.size(); i += 3) {
        const glm::vec3& a = shell.mesh.positions[shell.mesh.indices[i]];
        const glm::vec3& b = shell.mesh.positions[shell.mesh.indices[i + 1]];
        const glm::vec3& c = shell.mesh.positions[shell.mesh.indices[i + 2]];
        // a + b + c is three times the triangle's centre, and only the sign matters.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f);
    }
    EXPECT_TRUE(BuildOutlineShell(MeshData{}).mesh.empty());
}

TEST(OutlineShell, ClustersCoverEveryTriangleOnceAndBoundTheirOwn) {
    const struct {
        MeshData mesh;
        bool several;
    } cases[] = {
        {meshes::box({1, 1, 1}), false},
        {meshes::plane({200, 200}, 20), true},
    };
    for (const auto& c : cases) {
        const OutlineShell shell = BuildOutlineShell(c.mesh);
        ASSERT_FALSE(shell.clusters.empty());
        EXPECT_EQ(shell.clusters.size() > 1, c.several);
        // Holds the end of the previous cluster. Starting at 0, matching each firstIndex and
        // ending at the index count together rule out gaps and overlaps.
        std::uint32_t next = 0;
        for (const ShellCluster& cluster : shell.clusters) {
            EXPECT_EQ(cluster.firstIndex, next) << "clusters follow each other in index order";
            next += cluster.indexCount;
            for (std::uint32_t i = cluster.firstIndex; i < cluster.firstIndex + cluster.indexCount; ++i) {
                const glm::vec3& p = shell.mesh.positions[shell.mesh.indices[i]];
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, cluster.bounds.min)) &&
                            glm::all(glm::lessThanEqual(p, cluster.bounds.max)));
            }
            const glm::vec3 size = cluster.bounds.max - cluster.bounds.min;
            // The limit is twice the nominal size, and height is left out of it.
            EXPECT_LE(std::max(size.x, size.z), 2.0f * kShellClusterSize) << "a cluster stays local";
        }
        EXPECT_EQ(next, shell.mesh.indices.size());
    }
}

}  // namespace
}  // namespace engine
