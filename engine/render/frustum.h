// The six planes of a camera's view volume, for sphere tests against it.
//
//   const Frustum f = Frustum::FromClip(projection * view);
//   if (f.SphereVisible(center, radius)) { ... }
#pragma once

#include <array>

#include "engine/math/types.h"

namespace engine {

struct Frustum {
    struct Plane {
        glm::vec3 normal;
        float d;
    };
    std::array<Plane, 6> planes{};

    // The planes of a GL clip-space matrix, normalised (Gribb and Hartmann).
    static Frustum FromClip(const glm::mat4& clipFromWorld);
    bool SphereVisible(glm::vec3 center, float radius) const;
};

// The largest of a matrix's axis scales: what a bounding sphere's radius grows by.
float MaxAxisScale(const glm::mat4& m);

}  // namespace engine
