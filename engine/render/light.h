// Lights as plain values. The lit shader takes the strongest directional light and up to
// four point or spot lights (those nearest the camera when there are more).
#pragma once

#include <cstdint>

#include "engine/math/types.h"

namespace engine {

enum class LightType : std::uint8_t { Directional, Point, Spot };

struct Light {
    LightType type = LightType::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 position{0.0f};                // point and spot
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // the way the light travels: directional and spot
    float range = 10.0f;                     // point and spot: light fades to zero here
    float spotAngle = 30.0f;                 // spot: full cone angle in degrees
};

}  // namespace engine
