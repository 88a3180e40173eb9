// A collider made of a triangle mesh (see CollisionMesh), for static level geometry such
// as roads.
//
// A mesh collider is meant to stand still or to ride on a kinematic body. On a body it
// follows the body without being part of its compound: it adds no mass, and what it hits
// does not push the body back. Two mesh colliders never collide with each other.
#pragma once

#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/collision_mesh.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

  private:
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    float Volume(const Vec3&) const override { return 0.f; }
    bool concave() const override { return true; }

    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
