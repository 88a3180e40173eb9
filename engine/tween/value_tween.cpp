/*
 * Blends two unit quaternions by sine weights along the shorter arc, falling back to a normalized
 * linear mix when they nearly coincide.
 */
#include "engine/tween/value_tween.h"

#include <cmath>

namespace engine::detail {

Quat SlerpShortest(const Quat& a, const Quat& b, float t) {
    Quat to = b;
    float cosine = glm::dot(a, b);
    // A quaternion and its negative are the same rotation, and a negative dot product means the
    // long way round.
    if (cosine < 0.f) {
        to = -b;
        cosine = -cosine;
    }
    if (cosine > 0.9995f) {
        // Nearly the same rotation: the sine below would divide by almost nothing.
        return glm::normalize(Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                   a.z + (to.z - a.z) * t));
    }
    const float angle = std::acos(cosine);
    const float s = std::sin(angle);
    const float wa = std::sin((1.f - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return glm::normalize(a * wa + to * wb);
}

}  // namespace engine::detail
