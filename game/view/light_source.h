// A light of the scene as plain values the renderer reads each frame. The game animates
// `intensity` (a police car's flashing light).
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Zorvan {

enum class LightKind { Directional, Point, Spot };

class LightSource : public engine::Component {
  public:
    LightKind kind = LightKind::Point;
    engine::Color color = engine::Color::White();
    float intensity = 1.f;
    float range = 10.f;
    float spotAngle = 30.f;
};

}  // namespace Zorvan
