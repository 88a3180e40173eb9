/*
 * Turns a clip matrix into six normalised planes and tests bounding spheres, with radii scaled by
 * MaxAxisScale, against them.
 */
#include "engine/render/frustum.h"

#include <algorithm>

namespace engine {

Frustum Frustum::FromClip(const glm::mat4& m) {
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const std::array<glm::vec4, 6> raw{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                       row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    Frustum f;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const glm::vec3 n(raw[i]);
        const float length = glm::length(n);
        // A plane without a direction becomes 0 * point + 1, which passes spheres of any
        // non-negative radius instead of dividing by zero.
        f.planes[i] = length > 0.0f ? Plane{n / length, raw[i].w / length} : Plane{glm::vec3(0.0f), 1.0f};
    }
    return f;
}

bool Frustum::SphereVisible(glm::vec3 center, float radius) const {
    // Spheres just outside a corner can still pass.
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Plane& p) { return glm::dot(p.normal, center) + p.d >= -radius; });
}

float MaxAxisScale(const glm::mat4& m) {
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

}  // namespace engine
