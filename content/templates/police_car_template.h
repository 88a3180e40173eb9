// A police car parked on the road: a dynamic body the player's car can push about, with
// the light bar whose first light flashes once it has been hit (CarPolice). Layer Props:
// solid, but never ground for the wheels. Its origin is on the ground, +Z forward.
#pragma once

#include "engine/core/object.h"

namespace Zorvan::Content {

void BuildPoliceCar(engine::Object& root);

}  // namespace Zorvan::Content
