// A light of the scene: directional, point or spot, at its object's pose.
//
// A point or spot light sits at the object's world position; directional and spot
// lights shine along the object's +Z. The lit shader takes the strongest directional
// light and the four point or spot lights nearest the camera (light.h). Disabling the
// component switches the light off; the game animates `intensity` (a police car's
// flashing light).
//
//   auto& sun = world.CreateObject("Sun").AddComponent<LightComponent>();
//   sun.type = LightType::Directional;
//   sun.transform().SetEulerAngles({50, -30, 0});
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/light.h"

namespace engine {

class LightComponent : public Component {
  public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;      // point and spot: the light fades to zero here
    float spotAngle = 30.f;  // spot: full cone angle, degrees

    // The light as the renderer takes it, at the object's current pose.
    Light RenderLight() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
