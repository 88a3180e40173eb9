// One axle of the car: its wheels and the tyre trail of each wheel.
//
// Each wheel's world position is the centre of its ground probe; trail j belongs to
// wheel j, so wheelTrailArray needs at least as many entries as wheelTransformArray.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/view/trail_emitter.h"

namespace Zorvan {

struct WheelCouple {
    std::vector<engine::Ref<engine::Object>> wheelTransformArray;
    std::vector<engine::Ref<TrailEmitter>> wheelTrailArray;
};

}  // namespace Zorvan
