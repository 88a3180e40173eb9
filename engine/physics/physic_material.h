// Surface properties of a collider.
//
// Where two colliders touch, the contact takes the lower of their frictions (the slippery
// surface wins) and the higher of their bouncinesses (0 = no bounce, 1 = elastic).
//
// A body driven by setting its velocity every step (a car) is best frictionless: friction
// only works against the set velocity, and since it acts at separate contact points it
// also turns the body a little whenever they are uneven.
#pragma once

namespace engine {

struct PhysicMaterial {
    float friction = 0.6f;
    float bounciness = 0.f;
    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

}  // namespace engine
