/*
 * Builds the outline shell in two passes that share one remap table. The first merges source
 * vertices falling in the same tiny grid cell and notes in remap which shell vertex each became.
 * The second walks the triangles, sorted by a much coarser grid, and fills indices, cluster
 * ranges, bounds and normal sums together. Shell normals hold unnormalised sums until the last
 * loop, so nothing before it may read them as directions.
 */
#include "engine/render/outline_shell.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

// Corners closer than this (metres) are one corner of the shell: builders that compute
// the same point twice may differ in the last bits.
constexpr float kWeldStep = 1e-4f;

struct CellKey {
    std::int64_t x, y, z;
    friend bool operator==(const CellKey&, const CellKey&) = default;
};

// Hash values only choose buckets. Shell vertices are numbered in source order and clusters sorted
// by coordinates, so changing this mix cannot change the result.
struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

// Rounds down rather than towards zero, so the cells on both sides of the origin keep the same
// width: with a step of 16, x = 3 lands in cell 0 and x = -3 in cell -1, where a plain cast would
// put both in 0.
CellKey CellOf(const glm::vec3& p, float step) {
    return {static_cast<std::int64_t>(std::floor(p.x / step)),
            static_cast<std::int64_t>(std::floor(p.y / step)),
            static_cast<std::int64_t>(std::floor(p.z / step))};
}

}  // namespace

OutlineShell BuildOutlineShell(const MeshData& source) {
    OutlineShell result;
    MeshData& shell = result.mesh;
    if (!source.isConsistent() || source.empty()) {
        return result;
    }
    std::unordered_map<CellKey, std::uint32_t, CellHash> welded;
    welded.reserve(source.vertexCount());
    std::vector<std::uint32_t> remap(source.vertexCount());
    std::vector<glm::vec3> ownNormal;  // a fallback where the faces' normals cancel out
    for (std::size_t i = 0; i < source.vertexCount(); ++i) {
        // The index offered is the one the next AddVertex will take, so it must be read before the
        // vertex is added. The first vertex in a cell supplies the position; later ones only get
        // its index.
        const auto [it, added] = welded.try_emplace(CellOf(source.positions[i], kWeldStep),
                                                    static_cast<std::uint32_t>(shell.vertexCount()));
        if (added) {
            shell.AddVertex(source.positions[i], glm::vec3(0.0f), glm::vec4(1.0f), glm::vec2(0.0f));
            ownNormal.push_back(source.normals[i]);
        }
        remap[i] = it->second;
    }
    // Triangles in the order of the cluster cell their centre lies in; a mesh no larger
    // than a cell is one cluster.
    const glm::vec3 size = source.bounds().max - source.bounds().min;
    // Without this test a small mesh centred on the origin would straddle cell borders and split
    // into as many as eight clusters.
    const bool small = std::max({size.x, size.y, size.z}) <= kShellClusterSize;
    const std::size_t triangles = source.indices.size() / 3;
    std::vector<std::pair<CellKey, std::uint32_t>> order;
    order.reserve(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        const glm::vec3 centre =
            (source.positions[source.indices[3 * t]] + source.positions[source.indices[3 * t + 1]] +
             source.positions[source.indices[3 * t + 2]]) /
            3.0f;
        order.emplace_back(small ? CellKey{0, 0, 0} : CellOf(centre, kShellClusterSize),
                           static_cast<std::uint32_t>(t));
    }
    // Brings equal cells together, which the cluster split below relies on. Being stable, it keeps
    // the source order within a cell, and so throughout a small mesh.
    std::stable_sort(order.begin(), order.end(), [](const auto& l, const auto& r) {
        return std::tie(l.first.x, l.first.y, l.first.z) < std::tie(r.first.x, r.first.y, r.first.z);
    });
    shell.indices.reserve(source.indices.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = 3 * static_cast<std::size_t>(order[k].second);
        const std::uint32_t a = remap[source.indices[i]];
        const std::uint32_t b = remap[source.indices[i + 1]];
        const std::uint32_t c = remap[source.indices[i + 2]];
        // A change of cell opens a cluster at the current end of the index list, before this
        // triangle is added. Its bounds start as the single point a, so no default box can widen
        // them.
        if (k == 0 || !(order[k].first == order[k - 1].first)) {
            result.clusters.push_back({static_cast<std::uint32_t>(shell.indices.size()),
                                       0,
                                       {shell.positions[a], shell.positions[a]}});
        }
        ShellCluster& cluster = result.clusters.back();
        cluster.indexCount += 3;
        for (const std::uint32_t v : {a, b, c}) {
            cluster.bounds.min = glm::min(cluster.bounds.min, shell.positions[v]);
            cluster.bounds.max = glm::max(cluster.bounds.max, shell.positions[v]);
        }
        // Clockwise seen from the front, so this cross product points out of the face;
        // its length is twice the face's area.
        const glm::vec3 faceNormal =
            glm::cross(shell.positions[b] - shell.positions[a], shell.positions[c] - shell.positions[a]);
        // A triangle whose corners were welded together has a zero cross product: it stays in the
        // index list but does not sway the normals.
        shell.normals[a] += faceNormal;
        shell.normals[b] += faceNormal;
        shell.normals[c] += faceNormal;
        shell.AddTriangle(a, b, c);
    }
    for (std::size_t v = 0; v < shell.vertexCount(); ++v) {
        const float length = glm::length(shell.normals[v]);
        // Faces back to back sum to about zero, which has no usable direction. The normal of the
        // first vertex welded here then stands in, or zero if that has no length either.
        if (length > 1e-12f) {
            shell.normals[v] /= length;
        } else {
            const float own = glm::length(ownNormal[v]);
            shell.normals[v] = own > 0.0f ? ownNormal[v] / own : glm::vec3(0.0f);
        }
    }
    return result;
}

}  // namespace engine
