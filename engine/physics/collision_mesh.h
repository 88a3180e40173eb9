// A triangle mesh for MeshCollider, built once and shared.
//
// Building the mesh computes its bounding-volume tree, so build it once per model and give
// the same pointer to every collider that uses it (every instance of a road piece, say):
// they then share one copy. Shapes touching a mesh are pushed along the normals of its
// triangles, so a mesh is smooth across its seams; give it the winding you like, both
// sides collide.
//
//   auto mesh = std::make_shared<const CollisionMesh>(vertices, indices);
//   object.AddComponent<MeshCollider>().SetMesh(mesh);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"

class btBvhTriangleMeshShape;

namespace engine {

class CollisionMesh {
  public:
    // Three indices per triangle, each below the vertex count; throws std::invalid_argument
    // otherwise.
    CollisionMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // The shared Bullet shape; null for a mesh without triangles.
    btBvhTriangleMeshShape* shape() const;

  private:
    struct Built;
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::unique_ptr<Built> built_;
};

}  // namespace engine
