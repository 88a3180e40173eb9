// A mesh on the CPU: what builders produce and what the device uploads.
//
// Arrays are parallel (one entry per vertex in positions, normals, colors and uvs) and
// `indices` lists triangles. Winding: seen from the side its normal points to, a
// triangle's corners run clockwise, so cross(b - a, c - a) points along the normal
// (the left-handed convention of the engine; the GL device culls accordingly).
// `appendMesh` merges a mesh into another under a transform, which is how static decor
// sharing one material is batched into a single draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }

    void clear();
    void reserve(std::size_t vertices, std::size_t indexCount);

    // Appends one vertex and returns its index.
    std::uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec4 color, glm::vec2 uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Bounding box of the positions (zero box when empty).
    Bounds bounds() const;
    // The length of the longest triangle edge (0 when empty).
    float longestEdge() const;

    // True when the arrays agree in length and every index names a vertex.
    bool isConsistent() const;
};

// Appends `source` to `target`, positions by `transform` and normals by its inverse
// transpose. A mirroring transform also reverses the winding so faces stay front-facing.
void AppendMesh(MeshData& target, const MeshData& source, const glm::mat4& transform);

// Multiplies every vertex colour by `tint`.
void tintMesh(MeshData& mesh, glm::vec4 tint);

}  // namespace engine
