#include "content/templates/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::Content {

void WheelMotion::OnStart() {
    last_ = transform().position();
}

void WheelMotion::OnLateFrame() {
    const engine::Vec3 now = transform().position();
    const engine::Transform* parent = transform().parent();
    const engine::Vec3 heading = parent != nullptr ? parent->forward() : engine::kForward;
    const float travelled = glm::dot(now - last_, heading);
    last_ = now;
    if (radius > 0.f) {
        // Rolling forward brings the top of the wheel forward: a positive turn about +X.
        roll_ = std::fmod(roll_ + travelled / radius * 180.f / std::numbers::pi_v<float>, 360.f);
    }
    if (steers && car != nullptr) {
        // Eased, so the wheels swing rather than snap when the finger jumps.
        const float target = std::clamp(car->turnRatio, -1.f, 1.f) * kMaxSteerDegrees;
        steer_ += (target - steer_) * std::min(1.f, time().deltaTime() * 12.f);
    }
    transform().SetLocalRotation(engine::AngleAxis(steer_, engine::kUp) *
                                 engine::AngleAxis(roll_, engine::kRight));
}

}  // namespace Zorvan::Content
