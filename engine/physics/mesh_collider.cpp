#include "engine/physics/mesh_collider.h"

#include "engine/physics/simulation.h"

namespace engine {

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    ReleaseShape();  // the current shape points into the mesh being replaced
    mesh_ = std::move(mesh);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    if (!mesh_ || mesh_->shape() == nullptr) {
        return nullptr;
    }
    // One shared tree, scaled per collider.
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->shape(), detail::ToBt(scale));
}

}  // namespace engine
