/*
 * Builds CPU meshes and merges, measures and checks them. Vertices go in first, each returning the
 * index that triangles then refer to, so four parallel arrays must grow together. Merging copies a
 * transformed source behind the target's existing vertices and shifts its indices to match. The
 * measuring code trusts the indices, so the consistency check belongs before it for data of
 * unknown origin.
 */
#include "engine/render/mesh_data.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

// Vector clear leaves capacity in place, so a mesh refilled after this can reuse its memory.
void MeshData::clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
}

void MeshData::reserve(std::size_t vertices, std::size_t indexCount) {
    positions.reserve(vertices);
    normals.reserve(vertices);
    colors.reserve(vertices);
    uvs.reserve(vertices);
    indices.reserve(indexCount);
}

// The index is the array size before the push: the first vertex gets 0, the fifth gets 4.
std::uint32_t MeshData::AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    colors.push_back(color);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

Bounds MeshData::bounds() const {
    if (positions.empty()) {
        return {};
    }
    // Seeded from a real vertex, since a zero box would pull the origin in: positions with x from
    // 5 to 6 would report a minimum of 0.
    Bounds box{positions.front(), positions.front()};
    for (const glm::vec3& p : positions) {
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// An empty mesh passes. Indices are unsigned, so the upper limit is the only range test needed.
bool MeshData::isConsistent() const {
    const std::size_t n = positions.size();
    if (normals.size() != n || colors.size() != n || uvs.size() != n || indices.size() % 3 != 0) {
        return false;
    }
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

float MeshData::longestEdge() const {
    float longest = 0.0f;
    // The i + 2 bound skips an incomplete trio at the end of the list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        longest = std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    }
    return longest;
}

void AppendMesh(MeshData& target, const MeshData& source, const glm::mat4& transform) {
    // Must be read before any vertex is pushed: with 4 vertices already in the target, source
    // index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(target.positions.size());
    const glm::mat3 linear(transform);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0.0f;

    // Grown geometrically: a target that many small meshes are appended to in turn would
    // otherwise be copied whole at every append (an exact reserve allocates just enough).
    const auto grow = [](auto& v, std::size_t extra) {
        // With capacity 100 and 90 entries, adding 20 needs 110 and reserves 200.
        if (const std::size_t need = v.size() + extra; need > v.capacity()) {
            v.reserve(std::max(need, v.capacity() * 2));
        }
    };
    grow(target.positions, source.positions.size());
    grow(target.normals, source.positions.size());
    grow(target.colors, source.positions.size());
    grow(target.uvs, source.positions.size());
    grow(target.indices, source.indices.size());
    for (std::size_t i = 0; i < source.positions.size(); ++i) {
        target.positions.push_back(glm::vec3(transform * glm::vec4(source.positions[i], 1.0f)));
        const glm::vec3 n = normalMatrix * source.normals[i];
        const float length = glm::length(n);
        // A zero-length normal is passed through as it is, which avoids dividing by zero.
        target.normals.push_back(length > 0.0f ? n / length : n);
        target.colors.push_back(source.colors[i]);
        target.uvs.push_back(source.uvs[i]);
    }
    for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        const std::uint32_t a = base + source.indices[i];
        const std::uint32_t b = base + source.indices[i + 1];
        const std::uint32_t c = base + source.indices[i + 2];
        if (mirrored) {
            target.AddTriangle(a, c, b);
        } else {
            target.AddTriangle(a, b, c);
        }
    }
}

void tintMesh(MeshData& mesh, glm::vec4 tint) {
    for (glm::vec4& color : mesh.colors) {
        color *= tint;
    }
}

}  // namespace engine
