// What a collision hook receives.
//
// OnCollisionEnter(const Collision&) and OnCollisionExit get the other collider and its
// body; an enter also carries the touching points. The struct lives for the length of
// the call: keep a Ref to its collider, not the pointer.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"

namespace engine {

struct ContactPoint {
    Vec3 point{0.f};         // world position, midway between the two surfaces
    Vec3 normal{0.f};        // unit, from the other collider towards the receiving one
    float separation = 0.f;  // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // its body; null for static geometry
    std::vector<ContactPoint> contacts;  // empty for exits
    // Velocity of the other body's centre of mass relative to the receiving one's, taken
    // before the step that began the contact (so it is the speed of the impact); for an
    // exit, before the step that ended it.
    Vec3 relativeVelocity{0.f};

    Object& object() const { return collider->object(); }
    Transform& transform() const { return collider->transform(); }
};

}  // namespace engine
