#include "engine/render/outline_shell.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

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

struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

CellKey CellOf(const glm::vec3& p) {
    return {static_cast<std::int64_t>(std::llround(p.x / kWeldStep)),
            static_cast<std::int64_t>(std::llround(p.y / kWeldStep)),
            static_cast<std::int64_t>(std::llround(p.z / kWeldStep))};
}

}  // namespace

MeshData BuildOutlineShell(const MeshData& source) {
    MeshData shell;
    if (!source.isConsistent() || source.empty()) {
        return shell;
    }
    std::unordered_map<CellKey, std::uint32_t, CellHash> welded;
    welded.reserve(source.vertexCount());
    std::vector<std::uint32_t> remap(source.vertexCount());
    std::vector<glm::vec3> ownNormal;  // a fallback where the faces' normals cancel out
    for (std::size_t i = 0; i < source.vertexCount(); ++i) {
        const auto [it, added] =
            welded.try_emplace(CellOf(source.positions[i]), static_cast<std::uint32_t>(shell.vertexCount()));
        if (added) {
            shell.addVertex(source.positions[i], glm::vec3(0.0f), glm::vec4(1.0f), glm::vec2(0.0f));
            ownNormal.push_back(source.normals[i]);
        }
        remap[i] = it->second;
    }
    shell.indices.reserve(source.indices.size());
    for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        const std::uint32_t a = remap[source.indices[i]];
        const std::uint32_t b = remap[source.indices[i + 1]];
        const std::uint32_t c = remap[source.indices[i + 2]];
        // Clockwise seen from the front, so this cross product points out of the face;
        // its length is twice the face's area.
        const glm::vec3 faceNormal =
            glm::cross(shell.positions[b] - shell.positions[a], shell.positions[c] - shell.positions[a]);
        shell.normals[a] += faceNormal;
        shell.normals[b] += faceNormal;
        shell.normals[c] += faceNormal;
        shell.addTriangle(a, b, c);
    }
    for (std::size_t v = 0; v < shell.vertexCount(); ++v) {
        const float length = glm::length(shell.normals[v]);
        if (length > 1e-12f) {
            shell.normals[v] /= length;
        } else {
            const float own = glm::length(ownNormal[v]);
            shell.normals[v] = own > 0.0f ? ownNormal[v] / own : glm::vec3(0.0f);
        }
    }
    return shell;
}

}  // namespace engine
