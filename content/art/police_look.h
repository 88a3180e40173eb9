// The look of a police car: white body, blue band, a light bar with a red and a blue
// beacon, and a point light above it.
//
// AddPoliceCarLook dresses an object whose origin is on the ground under the car's
// middle, +Z forward. The point light ("Beacon Light") starts dark: the game flashes it
// (CarPolice animates the first light of its list), either directly through the returned
// LightComponent or through the game-side LightSource beside it (`lightSource`), which
// the view bridge copies to the light. A BeaconFlasher on the car then makes the red and
// blue beacons glow in turn, as bright as the light is.
//
//   PoliceLook look = AddPoliceCarLook(policeCar);
//   police.m_lightArray.emplace_back(look.lightSource);
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/fwd.h"

namespace Zorvan {
class LightSource;
}

namespace Zorvan::Content::Art {

struct PoliceLook {
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* redBeacon = nullptr;
    engine::MeshRenderer* blueBeacon = nullptr;
    engine::LightComponent* light = nullptr;
    LightSource* lightSource = nullptr;
};

PoliceLook AddPoliceCarLook(engine::Object& car);

// Alternates the two beacons' glow, scaled by the light's intensity over `fullIntensity`.
class BeaconFlasher : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> red;
    engine::Ref<engine::MeshRenderer> blue;
    engine::Ref<engine::LightComponent> light;
    float fullIntensity = 5.f;
    float period = 0.5f;  // seconds for a red-blue cycle

    void OnLateFrame() override;
};

}  // namespace Zorvan::Content::Art
