/*
 * Forwards the public physics calls to the Simulation that the world owns, converting vectors and
 * flags on the way. Layer numbers are checked before they reach the layer matrix. Time advances
 * through a subscription to the world's physics phase, while queries and SyncTransforms go to the
 * simulation directly when called.
 */
#include "engine/physics/physics_world.h"

#include <stdexcept>
#include <string>

#include "engine/physics/simulation.h"

namespace engine {

namespace {
void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
}
}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

PhysicsWorld::PhysicsWorld(World& world) : simulation_(std::make_unique<detail::Simulation>(world)) {
    // The callback holds this, which stays valid because the class cannot be copied or moved.
    // stepHook_ is declared after simulation_ and is therefore destroyed first.
    stepHook_ = world.phase(FramePhase::PhysicsWorldStep).Subscribe([this, &world] {
        simulation_->Step(world.time().fixedDeltaTime);
    });
}

// Defined here because unique_ptr needs the complete Simulation type to delete it, and the header
// only declares it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return detail::ToVec(simulation_->gravity());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    simulation_->SetGravity(detail::ToBt(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    // The simulation stores whether layers collide, the opposite of ignore, so the flag is
    // inverted here and again in the getter.
    simulation_->SetLayersCollide(a, b, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return !simulation_->LayersCollide(a, b);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    return simulation_->OverlapSphere(center, radius, mask, triggers == QueryTriggers::Collide, false);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
    // The last argument lets the search skip further objects once one collider is found; only
    // emptiness matters here.
    return !simulation_->OverlapSphere(center, radius, mask, triggers == QueryTriggers::Collide, true)
                .empty();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    return simulation_->Raycast(origin, direction, maxDistance, mask, triggers == QueryTriggers::Collide);
}

const PhysicsStepWork& PhysicsWorld::lastStepWork() const {
    return simulation_->lastStepWork();
}

void PhysicsWorld::SyncTransforms() {
    simulation_->SyncTransforms();
}

}  // namespace engine
