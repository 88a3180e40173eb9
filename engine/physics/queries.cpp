// Overlap and ray queries.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/simulation.h"

namespace engine::detail {

namespace {

// Longest ray Bullet is asked to trace; an infinite ray stops here.
constexpr float kMaxRayLength = 1.0e5f;

// The user pointer is read as an ObjectTag without a check, so whatever sets it on an object in
// this world must store that type or null.
const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

// Reads the layer and trigger flag at query time, so a change to either counts at once without
// touching the simulation.
bool Accepts(const Collider& c, LayerMask mask, bool triggers) {
    return mask.Contains(c.object().layer()) && (triggers || !c.isTrigger());
}

// Whether a broadphase entry may hold an accepted collider, before any shape is tested.
bool MayAccept(const btBroadphaseProxy* proxy, LayerMask mask, bool triggers) {
    const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (tag == nullptr) {
        return false;
    }
    // A compound stands for several colliders, possibly on different layers, so one acceptable
    // member lets the whole body through. With members on layers 3 and 8 and a mask for 8, the
    // body is tested, and hits on the layer 3 member are dropped later in addSingleResult.
    if (tag->role != ObjectTag::Role::Compound) {
        return Accepts(*tag->collider, mask, triggers);
    }
    for (const Collider* c : Simulation::StateOf(*tag->body).solids) {
        if (Accepts(*c, mask, triggers)) {
            return true;
        }
    }
    return false;
}

// Collects the colliders whose contact with the probe has no gap. Filtering happens twice:
// needsCollision by broadphase entry, addSingleResult by the collider actually touched.
class SphereOverlap final : public btCollisionWorld::ContactResultCallback {
  public:
    SphereOverlap(const btCollisionObject& probe, LayerMask mask, bool triggers, bool firstOnly,
                  std::vector<Collider*>& found)
        : probe_(probe), mask_(mask), triggers_(triggers), firstOnly_(firstOnly), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // With firstOnly_ set, objects after the first find are skipped. The object under test can
        // still add more than one collider, so the list may hold more than one entry.
        return !(firstOnly_ && !found_.empty()) && MayAccept(proxy, mask_, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but apart, with a positive distance. Exact
        // touch, at distance 0, counts as overlap.
        if (cp.getDistance() > 0.f) {
            return 0.f;
        }
        // The probe can be on either side of the reported pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == &probe_ ? w1 : w0;
        const ColliderState* s = Simulation::StateFor(other);
        if (s == nullptr || !Accepts(*s->owner, mask_, triggers_)) {
            return 0.f;
        }
        // One collider can give many points, for instance one or more per mesh triangle, but is
        // listed once.
        if (std::find(found_.begin(), found_.end(), s->owner) == found_.end()) {
            found_.push_back(s->owner);
        }
        return 0.f;
    }

  private:
    const btCollisionObject& probe_;
    LayerMask mask_;
    bool triggers_;
    bool firstOnly_;
    std::vector<Collider*>& found_;
};

// Keeps the nearest accepted hit. The fraction runs from 0 at the start of the ray to 1 at its
// end, and Bullet uses the running closest value to cut off farther candidates.
class ClosestRay final : public btCollisionWorld::RayResultCallback {
  public:
    ClosestRay(LayerMask mask, bool triggers) : mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayAccept(proxy, mask_, triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        // For a compound, Bullet reports the child's index as the triangle index.
        const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = tag != nullptr ? Simulation::ColliderFor(*tag, child) : nullptr;
        // Returning the old fraction for a rejected hit keeps the ray at its length, so colliders
        // behind it can still be found. If a filtered collider lies at 0.5 and an accepted one at
        // 0.7, the result is 0.7.
        if (c == nullptr || !Accepts(*c, mask_, triggers_) || r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A local normal is turned by the object's rotation only, since a direction must not be
        // moved by its position.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0.f, 0.f, 0.f};

  private:
    LayerMask mask_;
    bool triggers_;
};

}  // namespace

std::vector<Collider*> Simulation::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                 bool triggers, bool firstOnly) {
    std::vector<Collider*> found;
    // Written as a negation so that NaN is refused along with negative radii. A radius of 0 goes
    // through.
    if (!(radius >= 0.f) || mask == LayerMask::None()) {
        return found;
    }
    // Runs after the early returns, so a query that cannot find anything costs no synchronisation,
    // and before contactTest, which needs the current set of objects.
    SyncStructure();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlap callback(probe, mask, triggers, firstOnly, found);
    dynamics_->contactTest(&probe, callback);
    // Contacts arrive in Bullet's order. Sorting by id, not by pointer, keeps the result
    // repeatable between runs.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return StateOf(*a).id < StateOf(*b).id; });
    return found;
}

std::optional<RaycastHit> Simulation::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              LayerMask mask, bool triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN. A maximum distance of 0 finds nothing, like a
    // zero direction.
    if (!(length > 0.f) || !(maxDistance > 0.f) || mask == LayerMask::None()) {
        return std::nullopt;
    }
    SyncStructure();
    const Vec3 unit = direction / length;
    // Besides bounding the trace, this keeps the end point finite: an infinite reach times a zero
    // component of the direction would be NaN.
    const float reach = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * reach);
    ClosestRay callback(mask, triggers);
    dynamics_->rayTest(from, to, callback);
    if (callback.collider == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    // The fraction is relative to reach, not to maxDistance. With a reach of 20, a fraction of
    // 0.25 is a distance of 5; the unit direction makes this world units whatever length the
    // caller passed.
    hit.distance = callback.m_closestHitFraction * reach;
    hit.point = origin + unit * hit.distance;
    hit.normal = glm::normalize(ToVec(callback.normal));
    hit.collider = callback.collider;
    return hit;
}

}  // namespace engine::detail
