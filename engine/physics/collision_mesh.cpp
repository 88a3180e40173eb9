/*
 * Checks a triangle list and builds a Bullet tree shape over it. The constructor takes over both
 * vectors, validates them, then hands Bullet pointers into their storage. Nothing is copied for
 * Bullet, so the vectors must stay unchanged while the shape lives.
 */
#include "engine/physics/collision_mesh.h"

#include <btBulletCollisionCommon.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
constexpr float kBoundsMargin = 0.05f;
}

// The shape keeps a pointer to `arrays`, so `arrays` is declared first and destroyed last.
struct CollisionMesh::Built {
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

CollisionMesh::CollisionMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
    if (indices_.size() % 3 != 0) {
        throw std::invalid_argument("a collision mesh needs three indices per triangle, got " +
                                    std::to_string(indices_.size()));
    }
    // Bullet counts vertices and triangles in int, so larger counts would not survive the casts
    // below.
    if (vertices_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        indices_.size() / 3 > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::invalid_argument("collision mesh too large");
    }
    // Bullet reads vertices through these indices without checking them, so a bad one must be
    // stopped here.
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] >= vertices_.size()) {
            throw std::invalid_argument("collision mesh index " + std::to_string(i) + " is " +
                                        std::to_string(indices_[i]) + ", past the " +
                                        std::to_string(vertices_.size()) + " vertices");
        }
    }
    // Without triangles built_ stays null and shape() returns null.
    if (indices_.empty()) {
        return;
    }
    built_ = std::make_unique<Built>();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(vertices_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    built_->arrays.addIndexedMesh(part, PHY_INTEGER);
    // The shape stores the address of `arrays`, which stays put because Built is on the heap.
    // `true` asks for a quantized, more compact tree.
    built_->shape = std::make_unique<btBvhTriangleMeshShape>(&built_->arrays, true);
    // The margin only thickens the mesh's bounds: a flat mesh otherwise has bounds of zero
    // height, which a box resting on it can fail to overlap. Contacts against the triangles
    // themselves use no margin (mesh_contacts.cpp).
    built_->shape->setMargin(kBoundsMargin);
}

// Defined here because unique_ptr needs the complete Built to delete it.
CollisionMesh::~CollisionMesh() = default;

btBvhTriangleMeshShape* CollisionMesh::shape() const {
    return built_ ? built_->shape.get() : nullptr;
}

}  // namespace engine
