#include "game/vehicle/edge_roll.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Zorvan::EdgeRoll {

engine::Vec3 SteadiedEdgeSpin(const engine::Vec3& spin, const engine::Vec3& forward,
                              const engine::Vec3& right, float dt) {
    const float rollRate = glm::dot(spin, forward);
    const engine::Vec3 rest = spin - forward * rollRate;
    const float kept = rollRate * (1.f - std::min(1.f, kDamping * dt));
    // The car's tilt from level is how high its right side stands; the roll spin moves
    // that height at (roll x right).y per second.
    const float tilt = right.y;
    const float limit = std::sin(kMaxDegrees * 0.017453292f);
    const float tilting = glm::cross(forward * kept, right).y;
    if (std::abs(tilt) >= limit && tilt * tilting > 0.f) {
        return rest;
    }
    return rest + forward * kept;
}

}  // namespace Zorvan::EdgeRoll
