// The player model: drives the HUD with a person's limits instead of a perfect hand.
//
//   pilot.SetHandler<GamePanel>(MakeHumanDrivingHandler({.reactionSeconds = 0.25f, .seed = 7}));
//
// It acts only through two synthetic fingers, one circling the steering wheel and one on
// the lever, held at the same time. What it steers by is what the screen showed
// `reactionSeconds` ago (the car and the stretch of road ahead of it in view), carried on
// for that time as the car was then going, as a person anticipates. It decides
// `correctionsPerSecond` times a second, each time aiming at the wheel angle it judges
// right plus a normal error of `aimNoiseDegrees`, and moves the finger there no faster
// than a hand circles. A hand turns at most `strokeDegrees` before it must let go: the
// finger lifts, and grips the wheel again `regripSeconds` later (the wheel starts to
// return meanwhile, as it does for every player). A car that does not answer the wheel
// (in the air after a jump zone) gets the wheel held straight. The lever is pushed to
// full speed, and eased back a notch on each retry of a level lost before.
#pragma once

#include <cstdint>
#include <memory>

#include "content/autopilot/screen_pilot.h"

namespace Zorvan::Content {

struct HumanLimits {
    float reactionSeconds = 0.25f;
    float correctionsPerSecond = 8.f;
    float aimNoiseDegrees = 12.f;
    float strokeDegrees = 150.f;
    float regripSeconds = 0.12f;
    // The fastest a finger circles the wheel, degrees per second.
    float fingerDegreesPerSecond = 720.f;
    // Metres of road in view ahead of the car that a person steers by at most.
    float sightMetres = 20.f;
    // The lever goes to full speed on the first attempt at a level; after each lost one a
    // person holds it this much lower, down to leverAfterRetries (shares of full speed).
    float leverEasePerRetry = 0.125f;
    float leverAfterRetries = 0.75f;
    std::uint64_t seed = 1;
};

std::unique_ptr<ScreenHandler> MakeHumanDrivingHandler(const HumanLimits& limits);

}  // namespace Zorvan::Content
