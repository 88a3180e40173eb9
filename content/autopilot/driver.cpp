#include "content/autopilot/driver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Zorvan::Content {

DriveCommand PurePursuitDriver::Drive(const DriveInput& in) {
    DriveCommand out;
    out.speedRatio = speedRatio;
    if (in.line == nullptr) {
        return out;
    }
    const float lookahead = std::clamp(std::abs(in.speed) * lookaheadPerSpeed, minLookahead, maxLookahead);
    const engine::Vec3 target = in.line->FrameAt(in.progress + lookahead).position;
    const engine::Vec3 toTarget = target - in.position;
    // In the car's frame, flattened onto its own ground plane.
    const float x = glm::dot(toTarget, in.right);
    const float z = glm::dot(toTarget, in.forward);
    const float distanceSq = x * x + z * z;
    if (distanceSq < 1e-4f) {
        return out;
    }
    const float curvature = 2.f * x / distanceSq;
    constexpr float kDegreesPerRadian = 57.2957795f;
    out.turnRatio = std::clamp(curvature * kDegreesPerRadian / in.maxTurnAngle, -1.f, 1.f);

    if (headwayFrom_ < 0.f || in.progress - headwayFrom_ >= stuckMetres) {
        headwayFrom_ = in.progress;
        stuckFor_ = 0.f;
    } else if (reversingFor_ <= 0.f) {
        stuckFor_ += in.dt;
        if (stuckFor_ >= stuckSeconds) {
            reversingFor_ = reverseSeconds;
        }
    }
    if (reversingFor_ > 0.f) {
        reversingFor_ -= in.dt;
        if (reversingFor_ <= 0.f) {
            headwayFrom_ = in.progress;
            stuckFor_ = 0.f;
        }
        // Backing up, the car turns the other way for the same wheel: the nose still
        // swings towards the aim point.
        out.speedRatio = reverseSpeedRatio;
        out.turnRatio = -out.turnRatio;
    }
    return out;
}

}  // namespace Zorvan::Content
