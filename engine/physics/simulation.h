// Internal to the physics module: the Bullet side of PhysicsWorld. This header includes
// Bullet, so only the module's own sources include it.
//
// Components own their Bullet objects (ColliderState, BodyState); the Simulation keeps
// the registered ones in the order they were first enabled, which fixes every iteration
// order and makes runs repeatable. Structural changes (enabling, parameters, layers,
// reparenting) only mark things dirty; SyncStructure applies them before a step or query.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Remembers the transforms a pose was derived from, so that a change made by game code
// (to the object or to any ancestor, or a reparenting) is noticed without recomputing poses.
class PoseStamp {
  public:
    enum class Change { None, Moved, Reparented };
    // Compares the chain from `from` up to, not including, `stop` (the root when null)
    // with the recorded one, and records the current chain.
    Change Refresh(const Transform& from, const Transform* stop);
    void Reset() { chain_.clear(); }

  private:
    std::vector<std::pair<const Transform*, std::uint64_t>> chain_;
};

// The user pointer of every Bullet collision object we create.
struct ObjectTag {
    enum class Role {
        Compound,  // a body's solid colliders: the child index names the collider
        Static,    // one collider without a body
        Follower,  // one trigger or mesh collider riding on a body
    };
    Role role = Role::Static;
    Rigidbody* body = nullptr;
    Collider* collider = nullptr;  // for Static and Follower
    bool trigger = false;
    bool dynamic = false;  // a compound of a non-kinematic body
};

// Collider and body states watch their object's transform while registered and queue
// themselves with the simulation when it goes stale, so a step visits only what moved.
struct ColliderState final : TransformObserver {
    void TransformStale(const Transform& t) override;

    Collider* owner = nullptr;
    Simulation* sim = nullptr;
    std::uint32_t id = 0;  // order of first registration, from 1
    bool registered = false;
    bool dirty = false;     // needs (re)attaching
    bool attached = false;  // placed in the simulation
    Rigidbody* body = nullptr;
    int layer = 0;
    Vec3 scale{1.f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static and Follower roles
    ObjectTag tag;
    btTransform localToBody = btTransform::getIdentity();  // Follower: pose in the body object's frame
    PoseStamp stamp;
    Transform* watched = nullptr;
    bool queued = false;         // in the simulation's list of moved colliders
    std::uint64_t placedAt = 0;  // contact round in which its own object was last placed
};

struct Explosion {
    float force;
    Vec3 position;
    float radius;
    float upwardsModifier;
    ForceMode mode;
};

struct BodyState final : TransformObserver {
    BodyState();
    ~BodyState();
    void TransformStale(const Transform& t) override;

    Rigidbody* owner = nullptr;
    Simulation* sim = nullptr;
    std::uint32_t id = 0;
    bool registered = false;
    bool inWorld = false;
    bool needsRebuild = false;
    bool built = false;
    bool builtKinematic = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<Collider*> solids;                       // compound children, in id order
    std::vector<Collider*> followers;                    // in id order
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 localInertia{1.f, 1.f, 1.f};
    PoseStamp stamp;
    Vec3 scale{1.f};
    Transform* watched = nullptr;
    bool queued = false;  // in the simulation's list of moved bodies

    // Queued for the next step.
    btVector3 force{0.f, 0.f, 0.f};
    btVector3 torque{0.f, 0.f, 0.f};
    btVector3 impulse{0.f, 0.f, 0.f};
    btVector3 angularImpulse{0.f, 0.f, 0.f};
    btVector3 velocityChange{0.f, 0.f, 0.f};
    btVector3 angularVelocityChange{0.f, 0.f, 0.f};
    btVector3 angularAcceleration{0.f, 0.f, 0.f};
    std::vector<Explosion> explosions;
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    std::optional<btTransform> moveTarget;  // a kinematic move under way: written back after the step

    btVector3 preStepVelocity{0.f, 0.f, 0.f};
    bool activeBefore = true;  // awake as the step began

    bool HasQueued() const;
    void ClearQueued();
};

class Simulation {
  public:
    explicit Simulation(World& world);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    static ColliderState& StateOf(const Collider& c) { return *c.state_; }
    static BodyState& StateOf(const Rigidbody& b) { return *b.state_; }

    void Register(Collider& c);
    // Takes the collider out at once; with raiseExits, its contacts raise their exits.
    void Unregister(Collider& c, bool raiseExits = true);
    void Register(Rigidbody& b);
    void Unregister(Rigidbody& b, bool raiseExits = true);
    // A destroyed body's colliders fall to the next body up, or become static.
    void BodyDestroyed(Rigidbody& b);
    void MarkDirty(Collider& c);
    void MarkDirty(Rigidbody& b);
    // Has the next step look at the state's pose (its transform went stale, or a body has a
    // move queued).
    void QueueMoved(ColliderState& s);
    void QueueMoved(BodyState& b);
    // Ends the collider's contacts now (raising their exits) and rebuilds it at the next
    // step, for a change that turns its contacts from one kind into the other.
    void Restart(Collider& c);
    // Removes the collider's shape from Bullet now (before what it uses is freed).
    void ReleaseShape(Collider& c);
    // Frozen axes: sets Bullet's factors and drops frozen components of the velocities.
    static void ApplyConstraints(Rigidbody& rb);

    void SyncStructure();
    void SyncTransforms();
    void Step(float dt);
    const PhysicsStepWork& lastStepWork() const { return lastWork_; }

    btVector3 gravity() const { return gravity_; }
    void SetGravity(const btVector3& g);
    bool LayersCollide(int a, int b) const { return (layerMasks_[Index(a)] >> b & 1u) != 0; }
    void SetLayersCollide(int a, int b, bool collide);

    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask, bool triggers,
                                         bool firstOnly);
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask, bool triggers);

    // The collider a contact point or query result refers to.
    static Collider* ColliderFor(const ObjectTag& tag, int childIndex);
    static ColliderState* StateFor(const btCollisionObjectWrapper* wrapper);

  private:
    struct PairRecord {
        std::uint64_t key;
        Ref<Collider> a;  // the lower id
        Ref<Collider> b;
        bool trigger;
        bool enteredA;
        bool enteredB;
    };
    struct Touch {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        int manifold;
    };
    struct ContactEvent {
        bool enter = false;
        bool trigger = false;
        std::uint64_t key = 0;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool toA = false, toB = false;  // exits: which sides had their enter
        Collision forA, forB;
    };

    static std::size_t Index(int layer) { return static_cast<std::size_t>(layer); }
    std::uint32_t MaskOf(int layer) const { return layerMasks_[Index(layer)]; }

    void Attach(Collider& c);
    void Detach(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void ConfigureBody(Rigidbody& rb);
    void ClearCompound(BodyState& b);
    void RemoveBodyFromWorld(BodyState& b);
    void Teleport(Rigidbody& rb, const btTransform& objectPose);
    void UpdateFollowers(BodyState& b, const btTransform& objectPose);
    void MarkSubtreeDirty(Object& root);
    void SyncBody(Rigidbody& rb);
    void SyncCollider(Collider& c);
    void CheckLayers();
    void RefreshAllFilters();
    void ApplyQueued(Rigidbody& rb, float dt);
    void WriteBack();

    // Contacts (contact_events.cpp).
    void UpdateContacts();
    void CollectTouches();
    static ContactEvent MakeEvent(bool enter, std::uint64_t key, Collider& a, Collider& b, bool trigger);
    void FillContacts(ContactEvent& e, const std::vector<Touch>& touches, std::size_t first) const;
    std::vector<ContactEvent> RemovePairsOf(const Collider& c);
    void Dispatch(std::vector<ContactEvent>& events);
    void Deliver(ContactEvent& e);
    PairRecord* FindPair(std::uint64_t key);
    // Whether Bullet left this object's contacts alone in the last step: asleep (or static
    // and not placed anew) before and after it.
    bool Quiet(const btCollisionObject& o, const ObjectTag& tag) const;
    bool Quiet(const Collider& c) const;

    World& world_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world that uses it
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    btVector3 gravity_{0.f, -9.81f, 0.f};

    std::vector<Collider*> colliders_;  // registered, by id
    std::vector<Rigidbody*> bodies_;    // registered, by id
    std::uint32_t nextColliderId_ = 1;
    std::uint32_t nextBodyId_ = 1;
    std::vector<BodyState*> movedBodies_;         // queued since the last sync
    std::vector<ColliderState*> movedColliders_;  // queued since the last sync
    std::vector<BodyState*> bodyScratch_;
    std::vector<ColliderState*> colliderScratch_;
    std::uint64_t seenLayerChanges_ = 0;
    PhysicsStepWork work_;      // of the step under way (and the syncs before it)
    PhysicsStepWork lastWork_;  // of the last whole step
    bool structureDirty_ = false;
    bool filtersDirty_ = false;
    std::array<std::uint32_t, LayerMask::kLayerCount> layerMasks_;

    std::vector<PairRecord> pairs_;  // current contact pairs, by key
    std::vector<Touch> touches_;     // scratch, reused every step
    std::vector<PairRecord> nextPairs_;
    std::uint64_t contactRound_ = 1;  // increases after each reading of the contacts
};

}  // namespace engine::detail
