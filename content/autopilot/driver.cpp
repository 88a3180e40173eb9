#include "content/autopilot/driver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Zorvan::Content {

float PurePursuitDriver::AimOffset(const DriveInput& in, float at) const {
    if (in.ends == nullptr) {
        return 0.f;
    }
    float aim = 0.f;
    float weight = 0.f;
    for (const EndDesc& h : *in.ends) {
        if (h.kind != EndKind::Hazard) {
            continue;
        }
        const float w = std::clamp(1.f - (std::abs(at - h.place.at) - hazardHold) / hazardEase, 0.f, 1.f);
        if (w <= weight) {
            continue;
        }
        const float half = in.line->FrameAt(h.place.at).width * 0.5f;
        const float hazardHalf = h.size.x > 0.f ? h.size.x * 0.5f : half;
        const float left = h.place.offset - hazardHalf;   // the hazard's left edge
        const float right = h.place.offset + hazardHalf;  // and its right edge
        const float roomLeft = left + half;               // road to the left of it
        const float roomRight = half - right;
        if (roomLeft <= 0.f && roomRight <= 0.f) {
            continue;  // across the whole road: nothing to steer for
        }
        aim = roomLeft >= roomRight ? (-half + left) * 0.5f : (right + half) * 0.5f;
        weight = w;
    }
    return aim * weight;
}

DriveCommand PurePursuitDriver::Drive(const DriveInput& in) {
    DriveCommand out;
    out.speedRatio = speedRatio;
    if (in.line == nullptr) {
        return out;
    }
    const float lookahead = std::clamp(std::abs(in.speed) * lookaheadPerSpeed, minLookahead, maxLookahead);
    const float aimAt = in.progress + lookahead;
    const engine::Vec3 target = in.line->FrameAt(aimAt).Point(AimOffset(in, aimAt));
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
