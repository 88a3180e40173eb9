/*
 * Mirrors colliders and rigid bodies into a Bullet world, steps it and writes the resulting poses
 * back to the transforms. Registering, changing or moving a component only marks or queues it;
 * SyncTransforms later turns the marks into Bullet objects, attaching colliders before rebuilding
 * bodies, because a body's compound shape is assembled from the solids attached to it. Triggers
 * and concave shapes on a body stay outside the compound as followers, separate objects placed at
 * a fixed offset from it. Step fixes the order: sync, apply queued forces, simulate, write back,
 * update contacts. Lists are sorted by id, so Bullet receives its updates in a repeatable order.
 */
#include "engine/physics/simulation.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/physics/mesh_contacts.h"

namespace engine::detail {

namespace {

using Role = ObjectTag::Role;

// Sleep sooner than never, later than Bullet's defaults (0.8 m/s, 1 rad/s), which stop
// slow bodies in mid-slide.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;

// Collision objects carry an ObjectTag in their user pointer, set in Attach and in the BodyState
// constructor, while shapes carry a ColliderState in theirs. The two casts must not be mixed up.
const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

// The sign is dropped because shapes are sized by this value: a scale of -2 and one of 2 give the
// same extent.
Vec3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// Leaves the scale out. Bullet's transforms are meant to be rigid, so scale goes into the shapes
// through CreateShape instead.
btTransform ObjectPose(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

btTransform ShapePose(const Transform& t, const Vec3& center) {
    return ToBt(t.TransformPoint(center), t.rotation());
}

// Keeps the list in ascending id order: with ids 1, 4 and 7 present, 5 goes between 4 and 7. A
// component keeps its id when it is registered again, so it returns to its old place rather than
// to the end.
template <class T>
void InsertById(std::vector<T*>& list, T* item) {
    const auto id = Simulation::StateOf(*item).id;
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [](T* x, std::uint32_t v) { return Simulation::StateOf(*x).id < v; });
    list.insert(at, item);
}

// Broadphase rule on top of the layer matrix: nothing happens between two static
// colliders, within one body, or between kinematic and static solids.
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // With a filter callback installed Bullet skips its own group and mask test, so it has to
        // be repeated here. Both directions must agree.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        const ObjectTag* t0 = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* t1 = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (t0 == nullptr || t1 == nullptr) {
            return true;
        }
        // Static colliders have a null body, so two of them compare equal here, just as two parts
        // of one body do.
        if (t0->body == t1->body) {
            return false;  // two static colliders, or one body's own parts
        }
        // The tag of a follower says it is not dynamic even when its body is. A concave follower
        // is therefore paired with dynamic bodies and triggers, but not with static solids.
        if (t0->dynamic || t1->dynamic) {
            return true;
        }
        return t0->trigger || t1->trigger;
    }
};

// The layer matrix between the parts of compounds, which the broadphase sees only as a whole.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    // A pair is refused only when both shapes lead to colliders of the same simulation whose
    // layers are kept apart; if either can't be identified, it is allowed.
    const auto* a = static_cast<const ColliderState*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderState*>(s1->getUserPointer());
    if (a == nullptr || b == nullptr || a->sim == nullptr || a->sim != b->sim) {
        return true;
    }
    return a->sim->LayersCollide(a->layer, b->layer);
}

// Against a mesh triangle a contact takes the triangle's own normal, facing the side the
// other shape's centre is on, and the distance to the triangle's plane. Otherwise a shape
// sliding across a mesh meets the edges between triangles with normals along the surface
// instead of out of it, which catch it, tip it or spin it.
void UseTriangleNormal(btManifoldPoint& cp, const btCollisionObjectWrapper* other,
                       const btCollisionObjectWrapper* triangleWrap) {
    // For a triangle in the plane y = 0 and another shape centred at y = 1, the normal becomes +Y.
    // If that shape's contact point is at y = -0.02, the distance is -0.02, meaning penetration,
    // and the point on B is moved to y = 0.
    const auto* triangle = static_cast<const btTriangleShape*>(triangleWrap->getCollisionShape());
    const btTransform& frame = triangleWrap->getWorldTransform();
    const btVector3 corner = frame * triangle->m_vertices1[0];
    btVector3 n = frame.getBasis() * (triangle->m_vertices1[1] - triangle->m_vertices1[0])
                                         .cross(triangle->m_vertices1[2] - triangle->m_vertices1[0]);
    if (n.length2() <= SIMD_EPSILON) {
        return;  // a degenerate triangle has no normal of its own
    }
    n.normalize();
    // The winding of the triangle gives the normal an arbitrary side, so it is turned towards the
    // other shape. Otherwise a contact from the back would pull the shape through the mesh.
    if (n.dot(other->getWorldTransform().getOrigin() - corner) < 0.f) {
        n = -n;
    }
    cp.m_normalWorldOnB = n;
    cp.m_distance1 = n.dot(cp.m_positionWorldOnA - corner);
    cp.m_positionWorldOnB = cp.m_positionWorldOnA - n * cp.m_distance1;
    // Bullet recomputes the world point from this local one when it refreshes a manifold, so a
    // stale value would undo the correction above.
    cp.m_localPointB = frame.invXform(cp.m_positionWorldOnB);
}

// Runs for every new or refreshed contact point: triangle normals (a mesh is always the
// second body of its contacts) and per-collider materials.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                  const btCollisionObjectWrapper* w1, int /*partId1*/, int /*index1*/) {
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        UseTriangleNormal(cp, w0, w1);
    }
    const ColliderState* a = Simulation::StateFor(w0);
    const ColliderState* b = Simulation::StateFor(w1);
    if (a != nullptr && b != nullptr) {
        // The more slippery material and the bouncier one win: frictions 0.2 and 0.6 give 0.2,
        // bouncinesses 0 and 0.8 give 0.8. This replaces the combination Bullet made from the
        // values of the whole objects, which can't tell the parts of a compound apart.
        const PhysicMaterial& ma = a->owner->material();
        const PhysicMaterial& mb = b->owner->material();
        cp.m_combinedFriction = std::min(ma.friction, mb.friction);
        cp.m_combinedRestitution = std::max(ma.bounciness, mb.bounciness);
    }
    return true;
}

// These hooks are process-wide globals shared by all simulations. Setting them again stores the
// same pointers, and the callbacks find their simulation through the colliders rather than through
// a global.
void InstallBulletHooks() {
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

}  // namespace

// ---- small pieces -------------------------------------------------------------------

PoseStamp::Change PoseStamp::Refresh(const Transform& from, const Transform* stop) {
    // Compares the parent chain, from the given transform up to but not including stop, with the
    // transforms and change counts recorded last time, and records the new state on the way. A
    // second call without changes in between thus returns None. If the recorded counts are 3 and 7
    // and the parent now has 8, the result is Moved; a different, added or missing link gives
    // Reparented, which outranks Moved. When from is stop itself the chain is empty, so a collider
    // on its body's own object reports no change here.
    Change change = Change::None;
    std::size_t i = 0;
    for (const Transform* t = &from; t != nullptr && t != stop; t = t->parent(), ++i) {
        if (i >= chain_.size()) {
            chain_.emplace_back(t, t->changeCount());
            change = Change::Reparented;
            continue;
        }
        auto& link = chain_[i];
        if (link.first != t) {
            link = {t, t->changeCount()};
            change = Change::Reparented;
        } else if (link.second != t->changeCount()) {
            link.second = t->changeCount();
            if (change == Change::None) {
                change = Change::Moved;
            }
        }
    }
    // Links left over mean that the chain became shorter, which the loop above can't notice.
    if (i != chain_.size()) {
        chain_.resize(i);
        change = Change::Reparented;
    }
    return change;
}

// The mass and inertia given here are placeholders until ConfigureBody sets the real ones. Bullet
// keeps raw pointers to the compound and the tag, so this state has to stay at one address while
// the body exists.
BodyState::BodyState() : compound(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, compound.get(), btVector3(1.f, 1.f, 1.f));
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&tag);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
}

BodyState::~BodyState() = default;

// Only queues the body, so a transform may change many times between steps at little cost.
// Register sets sim before adding the observer, so it is valid whenever a change is reported.
void BodyState::TransformStale(const Transform& /*t*/) {
    sim->QueueMoved(*this);
}

void ColliderState::TransformStale(const Transform& /*t*/) {
    sim->QueueMoved(*this);
}

// The totals are compared exactly with zero. Pushes that cancel out therefore count as nothing
// queued and don't wake the body.
bool BodyState::HasQueued() const {
    const btVector3 zero(0.f, 0.f, 0.f);
    return force != zero || torque != zero || impulse != zero || angularImpulse != zero ||
           velocityChange != zero || angularVelocityChange != zero || angularAcceleration != zero ||
           !explosions.empty();
}

// Requested moves are not part of this; SyncBody consumes movePosition and moveRotation itself.
void BodyState::ClearQueued() {
    const btVector3 zero(0.f, 0.f, 0.f);
    force = torque = impulse = angularImpulse = zero;
    velocityChange = angularVelocityChange = angularAcceleration = zero;
    explosions.clear();
}

// A compound is one Bullet object for several colliders, so the child index picks the one that was
// hit. This works because RebuildBody adds the children in the order of the solids list; the two
// orders must stay the same. An index out of range, such as -1, gives null.
Collider* Simulation::ColliderFor(const ObjectTag& tag, int childIndex) {
    if (tag.role != Role::Compound) {
        return tag.collider;
    }
    const auto& solids = StateOf(*tag.body).solids;
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size()
               ? solids[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

// The nearest wrapper whose shape has a pointer wins, so a part of a compound leads to its own
// collider.
ColliderState* Simulation::StateFor(const btCollisionObjectWrapper* wrapper) {
    // Leaf wrappers (triangles of a mesh) have no user pointer; their parents do.
    for (const btCollisionObjectWrapper* w = wrapper; w != nullptr; w = w->m_parent) {
        if (void* p = w->getCollisionShape()->getUserPointer()) {
            return static_cast<ColliderState*>(p);
        }
    }
    return nullptr;
}

// ---- construction -------------------------------------------------------------------

Simulation::Simulation(World& world) : world_(world) {
    InstallBulletHooks();
    // Every bit set means that all layers collide with each other until SetLayersCollide says
    // otherwise.
    layerMasks_.fill(~std::uint32_t{0});
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    InstallMeshContacts(*dispatcher_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(gravity_);
    // Static colliders move only when we move them, and then we update their bounds.
    dynamics_->setForceUpdateAllAabbs(false);
}

Simulation::~Simulation() {
    // Components normally leave before the world's services go; anything left is taken out
    // quietly so that Bullet never holds a pointer into a dead component.
    while (!colliders_.empty()) {
        // Unregister erases the entry from the list, which is what ends the loop. Colliders go
        // first, so the bodies have no parts left to detach when their turn comes.
        Unregister(*colliders_.back(), false);
    }
    while (!bodies_.empty()) {
        Unregister(*bodies_.back(), false);
    }
}

// ---- registration -------------------------------------------------------------------

void Simulation::Register(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.registered) {
        return;
    }
    // An id of 0 means not numbered yet. The id is given once and survives Unregister, which keeps
    // the processing order stable when a component is disabled and enabled.
    if (s.id == 0) {
        s.id = nextColliderId_++;
    }
    s.owner = &c;
    s.sim = this;
    s.registered = true;
    s.watched = &c.transform();
    s.watched->AddObserver(s);
    InsertById(colliders_, &c);
    // Has to come after registered is set, because MarkDirty ignores unregistered colliders. The
    // shape and the Bullet object are made at the next SyncStructure.
    MarkDirty(c);
}

void Simulation::Unregister(Collider& c, bool raiseExits) {
    ColliderState& s = StateOf(c);
    if (!s.registered) {
        return;
    }
    // Pairs are removed while the collider is still attached, and the exits are held back until
    // the bookkeeping is finished, so whatever handlers do then meets a simulation that no longer
    // lists this collider.
    std::vector<ContactEvent> exits = RemovePairsOf(c);
    Detach(c);
    s.registered = false;
    s.dirty = false;
    s.watched->RemoveObserver(s);
    s.watched = nullptr;
    // The queue holds a raw pointer to this state, which would dangle if the collider were
    // destroyed before the next sync.
    if (s.queued) {
        s.queued = false;
        std::erase(movedColliders_, &s);
    }
    std::erase(colliders_, &c);
    if (raiseExits) {
        Dispatch(exits);
    }
}

void Simulation::Register(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    if (b.registered) {
        return;
    }
    if (b.id == 0) {
        b.id = nextBodyId_++;
    }
    b.owner = &rb;
    b.sim = this;
    b.registered = true;
    b.watched = &rb.transform();
    b.watched->AddObserver(b);
    InsertById(bodies_, &rb);
    MarkDirty(rb);
    // Colliders below this object may be attached as static ones or to a body further up.
    // Re-attaching them lets Attach look up their body again.
    MarkSubtreeDirty(rb.object());
}

void Simulation::Unregister(Rigidbody& rb, bool raiseExits) {
    BodyState& b = StateOf(rb);
    if (!b.registered) {
        return;
    }
    // A copy, because Detach erases from solids and followers while the loops below run.
    std::vector<Collider*> parts = b.solids;
    parts.insert(parts.end(), b.followers.begin(), b.followers.end());
    std::vector<ContactEvent> exits;
    // All pairs are collected before the first Detach, since detaching a single solid already
    // takes the whole body out of the world and empties its compound.
    for (Collider* c : parts) {
        std::vector<ContactEvent> mine = RemovePairsOf(*c);
        std::move(mine.begin(), mine.end(), std::back_inserter(exits));
    }
    for (Collider* c : parts) {
        Detach(*c);
        // At the next sync Attach decides where the part belongs: it stays out while the rigidbody
        // it finds is unregistered, and becomes static if it finds none.
        MarkDirty(*c);
    }
    RemoveBodyFromWorld(b);
    ClearCompound(b);
    b.registered = false;
    // Cleared after the loop above, because Detach marks the body for a rebuild whenever a solid
    // leaves it.
    b.needsRebuild = false;
    b.watched->RemoveObserver(b);
    b.watched = nullptr;
    if (b.queued) {
        b.queued = false;
        std::erase(movedBodies_, &b);
    }
    std::erase(bodies_, &rb);
    if (raiseExits) {
        Dispatch(exits);
    }
}

void Simulation::BodyDestroyed(Rigidbody& rb) {
    // Colliders that Attach skipped while the body was unregistered are in neither of its lists,
    // so walking the subtree is what finds them.
    MarkSubtreeDirty(rb.object());
}

void Simulation::MarkDirty(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.registered) {
        s.dirty = true;
        // Lets SyncStructure return at once when nothing changed, instead of searching both lists
        // every step. A dirty flag set without it could go unnoticed.
        structureDirty_ = true;
    }
}

void Simulation::MarkDirty(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    if (b.registered) {
        b.needsRebuild = true;
        structureDirty_ = true;
    }
}

void Simulation::QueueMoved(ColliderState& s) {
    // The queued flag keeps duplicates out: a collider moved ten times between two syncs is listed
    // and processed once.
    if (s.registered && !s.queued) {
        s.queued = true;
        movedColliders_.push_back(&s);
    }
}

void Simulation::QueueMoved(BodyState& b) {
    if (b.registered && !b.queued) {
        b.queued = true;
        movedBodies_.push_back(&b);
    }
}

// Ends the collider's current contacts and reports the exits now, while the rebuild waits for the
// next sync. The mark is set before Dispatch, so it is in place when handlers run.
void Simulation::Restart(Collider& c) {
    if (!StateOf(c).registered) {
        return;
    }
    std::vector<ContactEvent> exits = RemovePairsOf(c);
    MarkDirty(c);
    Dispatch(exits);
}

// Unlike Restart this gives up the shape at once, since Bullet holds raw pointers to it. If the
// collider is a solid, its whole body leaves the world until the next sync.
void Simulation::ReleaseShape(Collider& c) {
    if (StateOf(c).registered) {
        Detach(c);
        MarkDirty(c);
    }
}

// Marks generously: colliders of other bodies further down are re-attached as well, and
// unregistered ones are ignored by MarkDirty.
void Simulation::MarkSubtreeDirty(Object& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        MarkDirty(*c);
    }
}

void Simulation::SetGravity(const btVector3& g) {
    gravity_ = g;
    dynamics_->setGravity(g);
    // Bullet only updates awake bodies; sleeping ones must not wake up to the old gravity.
    for (Rigidbody* rb : bodies_) {
        // Bodies that don't use gravity keep the zero vector ConfigureBody gave them.
        if (rb->useGravity()) {
            StateOf(*rb).body->setGravity(g);
        }
    }
}

// Both layers must be in 0 to 31, the range of the shift. Turning off 1 against 3 clears bit 3
// (value 8) in the mask of layer 1 and bit 1 (value 2) in that of layer 3. With a equal to b both
// references name the same mask, and the second update repeats the first.
void Simulation::SetLayersCollide(int a, int b, bool collide) {
    const std::uint32_t bitA = std::uint32_t{1} << a;
    const std::uint32_t bitB = std::uint32_t{1} << b;
    auto& maskA = layerMasks_[Index(a)];
    auto& maskB = layerMasks_[Index(b)];
    const std::uint32_t oldA = maskA;
    maskA = collide ? maskA | bitB : maskA & ~bitB;
    maskB = collide ? maskB | bitA : maskB & ~bitA;
    // Checking one side is enough, because the two masks are always changed together.
    if (maskA != oldA) {
        filtersDirty_ = true;
        structureDirty_ = true;
    }
}

// ---- structure ----------------------------------------------------------------------

void Simulation::SyncStructure() {
    if (!structureDirty_) {
        return;
    }
    // Cleared before the work, so that marks made during it, as when Attach marks a body, are not
    // lost.
    structureDirty_ = false;
    if (filtersDirty_) {
        // The broadphase keeps pairs it once accepted: re-adding everything re-filters them.
        filtersDirty_ = false;
        for (Collider* c : colliders_) {
            MarkDirty(*c);
        }
        for (Rigidbody* rb : bodies_) {
            MarkDirty(*rb);
        }
        // The marks just made are dealt with by the loops below, so they need no further sync of
        // their own.
        structureDirty_ = false;
    }
    // Colliders come first: attaching solids fills the lists of their bodies and marks those
    // bodies, so a body gaining five solids is rebuilt once, with all of them in place.
    for (Collider* c : colliders_) {
        if (StateOf(*c).dirty) {
            Detach(*c);
            Attach(*c);
        }
    }
    for (Rigidbody* rb : bodies_) {
        if (StateOf(*rb).needsRebuild) {
            RebuildBody(*rb);
        }
    }
}

void Simulation::Attach(Collider& c) {
    ColliderState& s = StateOf(c);
    s.dirty = false;
    Object& object = c.object();
    Rigidbody* rb = object.GetComponentInParent<Rigidbody>();
    // The dirty flag is already cleared, so nothing retries this by itself. Registering the body
    // marks its subtree and brings the collider back here.
    if (rb != nullptr && !StateOf(*rb).registered) {
        return;  // its body is out of the simulation, and so are its colliders
    }
    const Transform& t = c.transform();
    s.layer = object.layer();
    s.scale = AbsScale(t);
    s.shape = c.CreateShape(s.scale);
    // Without a shape the collider stays registered but unattached until something marks it dirty
    // again.
    if (!s.shape) {
        return;
    }
    s.shape->setUserPointer(&s);
    s.body = rb;
    s.attached = true;
    // The stamp covers only the transforms below the body. Movement of the body itself is then not
    // mistaken for a part moving within it.
    const Transform* stop = rb != nullptr ? &rb->transform() : nullptr;
    s.stamp.Reset();
    s.stamp.Refresh(t, stop);
    t.localToWorldMatrix();  // fresh again, so that its next change is reported
    s.placedAt = contactRound_;

    // A compound has one set of collision flags and is simulated as one dynamic object. A trigger
    // needs to pass through things and Bullet doesn't support moving concave meshes as dynamic
    // bodies, so both become followers instead.
    if (rb != nullptr && !c.isTrigger() && !c.concave()) {
        s.tag = ObjectTag{Role::Compound, rb, nullptr, false, false};
        InsertById(StateOf(*rb).solids, &c);
        MarkDirty(*rb);
        return;
    }

    const bool trigger = c.isTrigger();
    s.tag = ObjectTag{rb != nullptr ? Role::Follower : Role::Static, rb, &c, trigger, false};
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&s.tag);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts of such an object are still found, which triggers need, but the solver doesn't push
    // anything apart.
    flags |= trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= rb != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    s.object->setCollisionFlags(flags);
    s.object->setFriction(c.material().friction);
    s.object->setRestitution(c.material().bounciness);
    const btTransform pose = ShapePose(t, c.shapeCenter());
    if (rb != nullptr) {
        // The offset from the body to the follower, taken once. With the body at x = 10 and the
        // follower at x = 12 it is 2; when the body gets to 15, UpdateFollowers places the
        // follower at 17 without reading its transform.
        s.localToBody = ObjectPose(rb->transform()).inverse() * pose;
        InsertById(StateOf(*rb).followers, &c);
    }
    s.object->setWorldTransform(pose);
    s.object->setInterpolationWorldTransform(pose);
    // Static geometry counts as asleep, so two resting bodies on it are left alone;
    // followers must keep testing while their body sleeps.
    s.object->forceActivationState(rb != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics_->addCollisionObject(s.object.get(), static_cast<int>(LayerMask::Of(s.layer).value),
                                  static_cast<int>(MaskOf(s.layer)));
}

// May be called on a collider that isn't attached. An attached one either has its own Bullet
// object, as static colliders and followers do, or is a child of its body's compound.
void Simulation::Detach(Collider& c) {
    ColliderState& s = StateOf(c);
    if (s.attached) {
        if (s.object) {
            dynamics_->removeCollisionObject(s.object.get());
            s.object.reset();
            if (s.body != nullptr) {
                std::erase(StateOf(*s.body).followers, &c);
            }
        } else if (s.body != nullptr) {
            BodyState& b = StateOf(*s.body);
            std::erase(b.solids, &c);
            // The compound still points at this shape: take it out until the rebuild.
            RemoveBodyFromWorld(b);
            ClearCompound(b);
            MarkDirty(*s.body);
        }
    }
    // Freed only now, when neither the world nor a compound refers to it any more.
    s.shape.reset();
    s.attached = false;
    s.body = nullptr;
}

void Simulation::RemoveBodyFromWorld(BodyState& b) {
    if (b.inWorld) {
        dynamics_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void Simulation::ClearCompound(BodyState& b) {
    // Bullet fills the gap with the last child when one is removed, so going from the end keeps
    // the remaining indices valid.
    for (int i = b.compound->getNumChildShapes() - 1; i >= 0; --i) {
        b.compound->removeChildShapeByIndex(i);
    }
}

void Simulation::RebuildBody(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    b.needsRebuild = false;
    RemoveBodyFromWorld(b);
    ClearCompound(b);

    const Transform& t = rb.transform();
    const btTransform objectPose = ObjectPose(t);
    // Children are first placed relative to the object; the step to the principal frame follows
    // once the centre of mass is known.
    const btTransform toObject = objectPose.inverse();
    std::vector<btScalar> masses;
    masses.reserve(b.solids.size());
    btScalar totalVolume = 0.f;
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (Collider* c : b.solids) {
        ColliderState& s = StateOf(*c);
        b.compound->addChildShape(toObject * ShapePose(c->transform(), c->shapeCenter()), s.shape.get());
        const btScalar volume = std::max(c->Volume(s.scale), 0.f);
        masses.push_back(volume);
        totalVolume += volume;
        // The broadphase sees the compound as one object, so its group and mask are the union over
        // its parts. Pairs this lets through too generously are sorted out by ChildPairAllowed. A
        // body without solids gets zero for both and passes no filter.
        group |= LayerMask::Of(s.layer).value;
        mask |= MaskOf(s.layer);
    }

    // Mass spreads over the colliders by volume; the body's frame in Bullet is the principal
    // frame through the centre of mass, so children are re-expressed in it.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia;
    if (totalVolume > 0.f) {
        for (btScalar& m : masses) {
            // Volumes of 1 and 3 with a mass of 8 give parts of 2 and 6.
            m = rb.mass_ * m / totalVolume;
        }
        b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    } else {
        // No volume to go by: a solid ball of half a metre's radius.
        inertia = btVector3(1.f, 1.f, 1.f) * (0.1f * rb.mass_);
    }
    // Moves only the origin of the frame; its axes and the moments of inertia stay those
    // calculated from the colliders.
    if (rb.explicitCenterOfMass_) {
        principal.setOrigin(ToBt(rb.centerOfMass_));
    }
    // With the centre of mass at x = 2, a child at x = 3 of the object ends up at x = 1. The
    // bounds are recalculated once after the loop instead of for each child.
    const btTransform fromPrincipal = principal.inverse();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        b.compound->updateChildTransform(i, fromPrincipal * b.compound->getChildTransform(i), false);
    }
    b.compound->recalculateLocalAabb();
    b.principal = principal;
    b.localInertia = inertia;

    // True only for a body that was built as kinematic before, so the first build of a dynamic
    // body leaves alone a velocity already set on it.
    const bool handedToSimulation = b.built && b.builtKinematic && !rb.isKinematic_;
    b.built = true;
    b.builtKinematic = rb.isKinematic_;
    b.tag = ObjectTag{Role::Compound, &rb, nullptr, false, !rb.isKinematic_};
    b.body->setCollisionShape(b.compound.get());
    ConfigureBody(rb);

    const btTransform com = objectPose * principal;
    b.body->setWorldTransform(com);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both keeps a rebuild from looking like a sudden movement.
    b.body->setInterpolationWorldTransform(com);
    // Other dynamic bodies keep their velocity through a rebuild, because the btRigidBody itself
    // is reused.
    if (handedToSimulation || rb.isKinematic_) {
        b.body->setLinearVelocity(btVector3(0.f, 0.f, 0.f));
        b.body->setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    }
    b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
    b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
    // The inertia in world space depends on the orientation and on the local inertia, and both may
    // have just changed.
    b.body->updateInertiaTensor();
    dynamics_->addRigidBody(b.body.get(), static_cast<int>(group), static_cast<int>(mask));
    b.inWorld = true;

    b.stamp.Reset();
    // Recorded up to the root, so that movement of any ancestor also counts as movement of the
    // body.
    b.stamp.Refresh(t, nullptr);
    t.localToWorldMatrix();  // fresh again, so that its next change is reported
    b.scale = AbsScale(t);
    UpdateFollowers(b, objectPose);
    if (b.movePosition || b.moveRotation) {
        QueueMoved(b);  // a move asked for while the body was out of the world
    }
}

void Simulation::ConfigureBody(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.isKinematic_) {
        // Zero mass marks the body static in Bullet; kinematic it is, so that it moves.
        body.setMassProps(0.f, btVector3(0.f, 0.f, 0.f));
        // Has to follow setMassProps, which sets the static flag when the mass is zero; this call
        // overwrites it with flags that lack that bit.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(rb.mass_, b.localInertia);
        body.setCollisionFlags(flags);
        // Forcing the state also wakes a sleeping body, so changed settings take effect at once.
        body.forceActivationState(rb.sleepingAllowed_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body.setDeactivationTime(0.f);
    }
    if (rb.useGravity_) {
        // Bullet stores gravity as a force worked out from the mass, so this has to come after
        // setMassProps. The flag for the other case keeps the world from giving the body its own
        // gravity when it is added.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity_);
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0.f, 0.f, 0.f));
    }
    ApplyConstraints(rb);
    body.setDamping(0.f, 0.f);  // drag is applied by ApplyQueued, with our own formula
}

void Simulation::ApplyConstraints(Rigidbody& rb) {
    btRigidBody& body = *StateOf(rb).body;
    const auto free = [&](RigidbodyConstraints flag) { return HasFlag(rb.constraints_, flag) ? 0.f : 1.f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    // The factors only filter what Bullet applies from now on, so motion already present has to be
    // cut here. Freezing X turns (3, 2, 0) into (0, 2, 0).
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

// Takes the pose as an argument because the transform may lag behind: after MovePosition on a
// kinematic body it changes only in WriteBack.
void Simulation::UpdateFollowers(BodyState& b, const btTransform& objectPose) {
    for (Collider* c : b.followers) {
        ColliderState& s = StateOf(*c);
        s.object->setWorldTransform(objectPose * s.localToBody);
        dynamics_->updateSingleAabb(s.object.get());
    }
}

void Simulation::Teleport(Rigidbody& rb, const btTransform& objectPose) {
    BodyState& b = StateOf(rb);
    const btTransform com = objectPose * b.principal;
    if (rb.isKinematic_) {
        // Bullet derives the kinematic body's velocity from this move during the step.
        b.body->setWorldTransform(com);
    } else {
        b.body->setCenterOfMassTransform(com);
        // A sleeping body moved into the air would otherwise hang there.
        b.body->activate();
    }
    dynamics_->updateSingleAabb(b.body.get());
    UpdateFollowers(b, objectPose);
}

// ---- stepping -----------------------------------------------------------------------

void Simulation::SyncTransforms() {
    // Builds what is pending first, so that the code below works with attached colliders and
    // bodies in the world.
    SyncStructure();
    CheckLayers();
    // Only what was queued since the last sync, in id order as a walk over everything would
    // visit it: the order of Bullet's updates decides the order of its pairs, and with it
    // the results. Nothing below changes a transform, so nothing is queued meanwhile.
    const auto byId = [](const auto* x, const auto* y) { return x->id < y->id; };
    // Swapping with a scratch vector empties the queue while both vectors keep their memory from
    // step to step.
    bodyScratch_.swap(movedBodies_);
    movedBodies_.clear();
    std::sort(bodyScratch_.begin(), bodyScratch_.end(), byId);
    work_.bodiesSynced += bodyScratch_.size();
    for (BodyState* b : bodyScratch_) {
        b->queued = false;
        SyncBody(*b->owner);
        b->watched->localToWorldMatrix();  // fresh again, so that its next change is reported
    }
    bodyScratch_.clear();
    colliderScratch_.swap(movedColliders_);
    movedColliders_.clear();
    std::sort(colliderScratch_.begin(), colliderScratch_.end(), byId);
    work_.collidersSynced += colliderScratch_.size();
    for (ColliderState* s : colliderScratch_) {
        s->queued = false;
        SyncCollider(*s->owner);
        s->watched->localToWorldMatrix();
    }
    colliderScratch_.clear();
    // The walks above only mark changes of layer, scale or parent; this builds them before
    // anything is simulated.
    SyncStructure();
}

void Simulation::CheckLayers() {
    // The world's counter makes the usual case cheap. The full walk happens only after some layer
    // changed, and only colliders whose own layer differs are marked.
    if (world_.layerChangeCount() == seenLayerChanges_) {
        return;
    }
    seenLayerChanges_ = world_.layerChangeCount();
    for (Collider* c : colliders_) {
        const ColliderState& s = StateOf(*c);
        if (s.attached && c->object().layer() != s.layer) {
            MarkDirty(*c);
        }
    }
}

void Simulation::SyncBody(Rigidbody& rb) {
    BodyState& b = StateOf(rb);
    // Requested moves stay stored, and RebuildBody queues the body again once it is back.
    if (!b.inWorld) {
        return;
    }
    const Transform& t = rb.transform();
    if (b.stamp.Refresh(t, nullptr) != PoseStamp::Change::None) {
        // Shapes are made for one scale, so a new scale needs new shapes, volumes and inertia;
        // moving the body is not enough. The rebuild takes the new pose from the transform as
        // well.
        if (AbsScale(t) != b.scale) {
            for (Collider* c : b.solids) {
                MarkDirty(*c);
            }
            for (Collider* c : b.followers) {
                MarkDirty(*c);
            }
            MarkDirty(rb);
            return;
        }
        Teleport(rb, ObjectPose(t));
    }
    if (b.movePosition || b.moveRotation) {
        // The body's current object pose fills in whichever half was not asked for, so
        // MovePosition alone keeps the rotation. As this runs after the transform was applied, a
        // requested move wins over it.
        const btTransform now = b.body->getWorldTransform() * b.principal.inverse();
        const btTransform target(b.moveRotation ? ToBt(*b.moveRotation) : now.getRotation(),
                                 b.movePosition ? ToBt(*b.movePosition) : now.getOrigin());
        b.movePosition.reset();
        b.moveRotation.reset();
        Teleport(rb, target);
        if (rb.isKinematic_) {
            // Kept for WriteBack, since the transform of a kinematic body follows only after the
            // step. A dynamic body needs no such note, as its simulated pose is written back
            // anyway.
            b.moveTarget = target;
        }
    }
}

void Simulation::SyncCollider(Collider& c) {
    ColliderState& s = StateOf(c);
    if (!s.attached) {
        return;
    }
    if (c.object().layer() != s.layer) {
        MarkDirty(c);
        return;
    }
    const Transform& t = c.transform();
    const PoseStamp::Change change = s.stamp.Refresh(t, s.body != nullptr ? &s.body->transform() : nullptr);
    if (change == PoseStamp::Change::None) {
        return;
    }
    if (change == PoseStamp::Change::Reparented || AbsScale(t) != s.scale) {
        MarkDirty(c);
        return;
    }
    // Without a Bullet object of its own it is part of a compound. Moving it shifts the centre of
    // mass and the inertia, so the whole body has to be rebuilt.
    if (!s.object) {
        MarkDirty(*s.body);  // a compound part moved within its body
        return;
    }
    const btTransform pose = ShapePose(t, c.shapeCenter());
    if (s.body != nullptr) {
        s.localToBody = ObjectPose(s.body->transform()).inverse() * pose;
    }
    s.object->setWorldTransform(pose);
    dynamics_->updateSingleAabb(s.object.get());
    s.placedAt = contactRound_;
}

void Simulation::ApplyQueued(Rigidbody& rb, float dt) {
    BodyState& b = StateOf(rb);
    btRigidBody& body = *b.body;
    b.activeBefore = true;
    if (rb.isKinematic_) {
        // A kinematic body doesn't respond to forces. Dropping them keeps them from building up
        // and striking when it is handed to the simulation.
        b.ClearQueued();
        b.preStepVelocity = body.getLinearVelocity();
        return;
    }
    if (body.isActive()) {
        // Drag: v *= 1 / (1 + drag * dt), stable for any drag and never reversing the motion.
        if (rb.drag_ > 0.f) {
            // A speed of 10 with drag 0.5 and a step of 0.02 s becomes 10 / 1.01, about 9.90.
            body.setLinearVelocity(body.getLinearVelocity() / (1.f + rb.drag_ * dt));
        }
        if (rb.angularDrag_ > 0.f) {
            body.setAngularVelocity(body.getAngularVelocity() / (1.f + rb.angularDrag_ * dt));
        }
    }
    if (b.HasQueued()) {
        // Bullet doesn't integrate sleeping bodies, so the push would have no effect. An explosion
        // wakes the body even if it then turns out to be too far away.
        body.activate();
        const btVector3 centre = body.getCenterOfMassPosition();
        for (const Explosion& e : b.explosions) {
            // Explosion force. With c the centre of mass, p the explosion point, r the radius
            // and u the upwards modifier:
            //   d = |c - p|; nothing when r > 0 and d >= r
            //   falloff = r > 0 ? 1 - d / r : 1       (linear, 1 at p down to 0 at r)
            //   direction = normalize(c - (p - up * u)), straight up when c is that point
            //   push = force * falloff * direction, at c, in the explosion's mode.
            const btVector3 p = ToBt(e.position);
            const btScalar d = (centre - p).length();
            if (e.radius > 0.f && d >= e.radius) {
                continue;
            }
            const btScalar falloff = e.radius > 0.f ? 1.f - d / e.radius : 1.f;
            // With p at the origin, c at (3, 0, 0), u = 4, radius 6 and force 100, the direction
            // is (3, 4, 0) / 5. The falloff still uses the distance to p itself, 1 - 3 / 6 = 0.5,
            // so the push is (30, 40, 0).
            btVector3 away = centre - (p - btVector3(0.f, e.upwardsModifier, 0.f));
            const btScalar length = away.length();
            away = length > SIMD_EPSILON ? away / length : btVector3(0.f, 1.f, 0.f);
            const btVector3 push = away * (e.force * falloff);
            switch (e.mode) {
                case ForceMode::Force:
                    b.force += push;
                    break;
                case ForceMode::Acceleration:
                    // Multiplied by the mass because Bullet divides forces by it, which leaves the
                    // acceleration asked for.
                    b.force += push * rb.mass_;
                    break;
                case ForceMode::Impulse:
                    b.impulse += push;
                    break;
                case ForceMode::VelocityChange:
                    b.velocityChange += push;
                    break;
            }
        }
        body.applyCentralImpulse(b.impulse);
        // Setting a velocity bypasses Bullet's factors, so frozen axes have to be masked by hand
        // here and for the rotation below. The impulse calls apply them on their own.
        body.setLinearVelocity(body.getLinearVelocity() + b.velocityChange * body.getLinearFactor());
        body.applyTorqueImpulse(b.angularImpulse);
        body.setAngularVelocity(body.getAngularVelocity() +
                                (b.angularVelocityChange + b.angularAcceleration * dt) *
                                    body.getAngularFactor());
        // Forces and torques are only accumulated here; Bullet integrates them over the coming
        // step, together with gravity.
        body.applyCentralForce(b.force);
        body.applyTorque(b.torque);
        b.ClearQueued();
    }
    // Taken after drag, impulses and velocity changes but before Bullet's step, so forces, gravity
    // and contacts are not in it yet.
    b.preStepVelocity = body.getLinearVelocity();
    b.activeBefore = body.isActive();
}

void Simulation::WriteBack() {
    for (Rigidbody* rb : bodies_) {
        BodyState& b = StateOf(*rb);
        if (!b.inWorld) {
            continue;
        }
        Transform& t = rb->transform();
        if (rb->isKinematic_) {
            // Without a requested move the transform is the source of a kinematic body's pose, so
            // there is nothing to write.
            if (b.moveTarget) {
                t.SetPositionAndRotation(ToVec(b.moveTarget->getOrigin()),
                                         ToQuat(b.moveTarget->getRotation()));
                b.moveTarget.reset();
                // Records our own write. Otherwise the next sync would take it for a move by the
                // user and teleport the body.
                b.stamp.Refresh(t, nullptr);
            }
            continue;
        }
        if (!b.body->isActive()) {
            continue;  // a sleeping body did not move
        }
        // Undoes the objectPose * principal of RebuildBody: with the centre of mass 2 m along X
        // from the object and the body at x = 12, an unrotated object is written to x = 10.
        const btTransform pose = b.body->getWorldTransform() * b.principal.inverse();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
        b.stamp.Refresh(t, nullptr);
        UpdateFollowers(b, pose);
    }
}

void Simulation::Step(float dt) {
    // Written this way round so that a NaN is refused along with zero and negative times. Queued
    // forces stay for the next real step.
    if (!(dt > 0.f)) {
        return;
    }
    SyncTransforms();
    for (Rigidbody* rb : bodies_) {
        if (StateOf(*rb).inWorld) {
            ApplyQueued(*rb, dt);
        }
    }
    // With 0 substeps Bullet takes a single step of exactly dt, without splitting it or saving up
    // leftover time. The queued forces thus act over the same dt that the drag was calculated
    // with.
    dynamics_->stepSimulation(dt, 0);
    WriteBack();
    // Runs after WriteBack, so the transforms already hold the result of this step.
    UpdateContacts();
    // Publishes the counts and starts again from zero for the next step.
    lastWork_ = std::exchange(work_, PhysicsStepWork{});
}

}  // namespace engine::detail
