// A control point of a road's centreline, as the level files give it.
#pragma once

#include "engine/math/types.h"

namespace Zorvan::Content {

struct PathPoint {
    engine::Vec3 position{0.f};
    float width = 8.f;  // kerb to kerb, metres
    float bank = 0.f;   // degrees of roll about the direction of travel; + raises the right edge
};

}  // namespace Zorvan::Content
