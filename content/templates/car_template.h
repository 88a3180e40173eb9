// The player's car, built under a rig object placed at the spawn point.
//
//   rig                        stays where it was placed
//     Car                      Rigidbody (kinematic until the level starts), PlayerController,
//                              tag "Player", layer Car on it and all its colliders
//       Body, Cabin            box colliders and the body model (its material carries the
//                              rear-light emission)
//       WheelFL/FR/RL/RR       a sphere collider each (what the car rolls on), the model, and a
//                              "Trail" child; the wheel objects are the ground-probe centres
//       CenterOfMass           where the body's centre of mass is put
//     Load                     two crates on the roof, separate bodies (kinematic until the start),
//                              layer Props, not tagged: they neither pick things up nor end runs
//
// The car's origin is on the ground between its wheels, +Z forward. Its colliders sit on the
// Car layer, outside GameSettings.wheelDetectionLayerMask, so a wheel never finds its own car.
#pragma once

#include "engine/core/object.h"
#include "engine/math/types.h"

namespace Zorvan {
class PlayerController;
}

namespace Zorvan::Content {

struct CarDimensions {
    static constexpr float kMass = 1.f;
    static constexpr float kAngularDrag = 0.5f;
    static constexpr float kWheelRadius = 0.36f;
    static constexpr float kTrackHalf = 0.82f;  // wheel centre from the middle, sideways
    static constexpr float kFrontAxle = 1.25f;
    static constexpr float kRearAxle = -1.2f;
    static constexpr engine::Vec3 kCenterOfMass{0.f, 0.4f, 0.f};
    static constexpr float kLoadMass = 0.05f;
};

// Builds the car under `rig` and returns its controller.
PlayerController& BuildCar(engine::Object& rig);

}  // namespace Zorvan::Content
