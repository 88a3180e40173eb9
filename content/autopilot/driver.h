// The autopilot's drivers: what to write into the car's controls each frame.
//
// A driver reads where the car is on the level's centreline and answers a steering ratio
// and a speed ratio, the two inputs the player sets through the steering wheel and the
// lever. PurePursuitDriver follows the centreline by pure pursuit: it aims at the point
// of the centreline a speed-dependent distance ahead and turns on the arc that reaches
// it. Because the car turns maxTurnAngle × ratio degrees per metre travelled whatever
// its speed, the arc's curvature gives the ratio directly:
//     ratio = curvature [1/m] × 180/π / maxTurnAngle.
// Near a hazard (a failing volume on part of the road) it aims at the middle of the
// wider stretch of road beside it, as a driver keeps clear of what ends the run.
// A car that makes no headway (wedged against a barrier after a bad landing) is backed
// off with the lever pulled down and the wheel the other way, as a driver would.
#pragma once

#include <memory>
#include <vector>

#include "content/levels/centerline.h"
#include "content/levels/level_desc.h"
#include "engine/math/types.h"

namespace Zorvan::Content {

struct DriveInput {
    const Centerline* line = nullptr;
    engine::Vec3 position{0.f};
    engine::Vec3 forward{0.f, 0.f, 1.f};
    engine::Vec3 right{1.f, 0.f, 0.f};
    float speed = 0.f;         // signed, along the car's forward
    float progress = 0.f;      // distance along the centreline of the car's nearest point
    float maxTurnAngle = 1.f;  // GameSettings
    float dt = 0.f;
    // The level's end volumes: its hazards are kept clear of.
    const std::vector<EndDesc>* ends = nullptr;
};

struct DriveCommand {
    float turnRatio = 0.f;   // [-1, 1], + turns right
    float speedRatio = 0.f;  // [-1, 1] of maxSpeed
};

class Driver {
  public:
    virtual ~Driver() = default;
    virtual DriveCommand Drive(const DriveInput& in) = 0;
};

class PurePursuitDriver : public Driver {
  public:
    float speedRatio = 1.f;
    float minLookahead = 6.f;
    float maxLookahead = 16.f;
    float lookaheadPerSpeed = 0.55f;  // seconds of travel
    // The aim is fully beside a hazard within hazardHold of it, easing back to the
    // centreline over hazardEase beyond.
    float hazardHold = 6.f;
    float hazardEase = 18.f;
    // Less headway than stuckMetres in stuckSeconds: reverse for reverseSeconds.
    float stuckMetres = 1.f;
    float stuckSeconds = 2.f;
    float reverseSeconds = 1.5f;
    float reverseSpeedRatio = -0.6f;

    DriveCommand Drive(const DriveInput& in) override;

  private:
    // How far from the centreline to aim at `at` metres along it.
    float AimOffset(const DriveInput& in, float at) const;

    float headwayFrom_ = -1.f;  // progress when the last headway was made
    float stuckFor_ = 0.f;
    float reversingFor_ = 0.f;  // > 0 while backing off
};

// Steers with the same ratio and speed every frame, road or not: a test's bad driver.
class FixedDriver : public Driver {
  public:
    FixedDriver(float turnRatio, float speedRatio) : command_{turnRatio, speedRatio} {}
    DriveCommand Drive(const DriveInput&) override { return command_; }

  private:
    DriveCommand command_;
};

}  // namespace Zorvan::Content
