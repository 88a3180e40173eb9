#include "engine/tween/punch.h"

#include <algorithm>
#include <numbers>

namespace engine {

int PunchSwings(float duration, int vibrato) {
    return std::max(1, static_cast<int>(std::lround(std::max(0.f, duration) * static_cast<float>(vibrato))));
}

float PunchWave(float p, int swings, float elasticity) {
    if (!(p > 0.f) || p >= 1.f) {
        return 0.f;
    }
    swings = std::max(1, swings);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    // Keys: 0, +1, then alternating peaks shrinking linearly from the elasticity, then 0;
    // equal time between keys, eased in and out so every peak is a turning point.
    const auto peak = [&](int k) -> float {
        if (k <= 0 || k > swings) {
            return 0.f;
        }
        if (k == 1) {
            return 1.f;
        }
        const float size = elasticity * (1.f - static_cast<float>(k - 1) / static_cast<float>(swings));
        return k % 2 == 0 ? -size : size;
    };
    const int segments = swings + 1;
    const float x = p * static_cast<float>(segments);
    const int k = std::min(static_cast<int>(x), segments - 1);
    const float u = x - static_cast<float>(k);
    const float a = peak(k);
    const float b = peak(k + 1);
    const float s = (1.f - std::cos(u * std::numbers::pi_v<float>)) * 0.5f;
    return a + (b - a) * s;
}

}  // namespace engine
