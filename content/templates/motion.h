// The wheels' motion: front wheels that steer and every wheel rolling with the car.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace Zorvan {
class PlayerController;
}

namespace Zorvan::Content {

// On a wheel's look: turns it about the axle by the distance its car rolled along its
// heading, and, with `steers`, yaws it by the car's steering ratio.
class WheelMotion : public engine::Component {
  public:
    static constexpr float kMaxSteerDegrees = 28.f;

    float radius = 0.36f;
    bool steers = false;
    const PlayerController* car = nullptr;

    void OnStart() override;
    void OnLateFrame() override;

  private:
    engine::Vec3 last_{0.f};
    float roll_ = 0.f;
    float steer_ = 0.f;
};

}  // namespace Zorvan::Content
