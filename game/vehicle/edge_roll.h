// Keeps a car that has some wheels over the road's edge from tipping over it.
//
//   spin = SteadiedEdgeSpin(spin, car.forward(), car.right(), dt);
//
// With only some wheels down the car rests on one side, and any push the contacts give
// the body turns into roll about that side. The roll spin dies away at kDamping of its
// value per second, and spin that would tip the car further than kMaxDegrees from level
// is taken away: the car slides off the edge on its wheels, or drives back, but does not
// cartwheel. Spin about the other axes is left as it is.
#pragma once

#include "engine/math/types.h"

namespace Zorvan::EdgeRoll {

inline constexpr float kDamping = 10.f;
inline constexpr float kMaxDegrees = 15.f;

// The angular velocity (radians per second, world axes) after one step of `dt` seconds
// for a car with the given forward and right axes.
engine::Vec3 SteadiedEdgeSpin(const engine::Vec3& spin, const engine::Vec3& forward,
                              const engine::Vec3& right, float dt);

}  // namespace Zorvan::EdgeRoll
