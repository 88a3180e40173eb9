// A police car: when the player's car first hits it, its light starts flashing (swelling
// to m_flashIntensity over m_flashDuration, holding the cycle's other half, fading to 0,
// and so on) until the police car is destroyed or deactivated. Later hits change nothing.
// The template sets m_lightArray (only the first light is animated); the object needs a
// solid collider (a physical collision, not a trigger).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/view/light_source.h"

namespace Zorvan {

class CarPolice : public engine::Component {
  public:
    std::vector<engine::Ref<LightSource>> m_lightArray;
    bool m_isLightOn = false;
    float m_flashDuration = 2.f;
    float m_flashIntensity = 5.f;

    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine LightCR();
};

}  // namespace Zorvan
