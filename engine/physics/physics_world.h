// The physics world of a World: simulation, layer matrix and queries.
//
// One per World, as a service: world.Get<PhysicsWorld>() (colliders and bodies create it
// when they are first enabled). It steps once per engine physics step, after every
// component's OnPhysicsStep: it takes the transforms that changed since the last step,
// applies the queued forces, advances the simulation by the fixed step, writes the poses
// of dynamic bodies back to their transforms, then raises the trigger and collision
// enter/exit hooks (see collider.h). Objects destroyed in a hook stay in the simulation
// until the end of the frame, like everything destroyed.
//
// The same inputs give bit-identical results: no state depends on addresses or wall time.
//
// Queries see the simulation as of the last step plus colliders enabled or disabled since,
// and filter by each collider's current layer; a collider moved by its transform since the
// last step is seen there after SyncTransforms().
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/math/types.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
class Simulation;
}

enum class QueryTriggers { Collide, Ignore };

// What the last physics step looked at besides Bullet's own work, for profiles and tests:
// it grows with what moves and touches, not with what lies still.
struct PhysicsStepWork {
    std::size_t bodiesSynced = 0;     // bodies whose transform was compared with the simulation
    std::size_t collidersSynced = 0;  // colliders likewise
    std::size_t manifoldsRead = 0;    // contact manifolds read for the contact hooks
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // unit, facing the ray
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
};

class PhysicsWorld : public WorldService {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // (0, -9.81, 0) unless set.
    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);

    // The layer collision matrix: every pair of layers collides unless ignored. Throws
    // std::out_of_range for a layer outside 0-31. Takes effect at the next step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // The colliders on layers of `mask` that overlap the sphere, in the order they were
    // first enabled (each once). A negative radius finds nothing.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // Whether any such collider exists; cheaper than OverlapSphere.
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask = LayerMask::All(),
                     QueryTriggers triggers = QueryTriggers::Collide);
    // The first collider on a layer of `mask` along the ray. A ray starting inside a
    // shape does not hit that shape. A zero direction finds nothing.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = LayerMask::All(),
                                      QueryTriggers triggers = QueryTriggers::Collide);

    // Pushes every transform change into the simulation now (the step does it anyway).
    void SyncTransforms();

    const PhysicsStepWork& lastStepWork() const;

  private:
    friend class Collider;
    friend class Rigidbody;

    detail::Simulation& simulation() { return *simulation_; }

    std::unique_ptr<detail::Simulation> simulation_;
    Subscription stepHook_;
};

}  // namespace engine
