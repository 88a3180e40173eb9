// Where a revived car is put back on the road.
//
// The car returns near where it last stood on its wheels, but never onto a ramp (the
// centreline there lies under the ramp's deck), a breakable bridge (it may be gone) or
// a stretch with no road: the point moves back along the road until it is clear of
// them by a car's length, so the car starts on plain road with the run-up it had.
#pragma once

#include "content/levels/level_desc.h"

namespace Zorvan::Content {

// Metres kept between a revived car and the start of the ramp or gap ahead of it.
inline constexpr float kReviveClearance = 6.f;

// The distance along the centreline to revive at, for a car last safe at `near`
// (a distance); never below 0.
float ReviveDistance(const LevelDesc& level, float near);

}  // namespace Zorvan::Content
