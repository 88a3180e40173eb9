// The look of the player's car: a chunky low-poly pickup with a cabin, a bed for its
// load, four wheels that roll with the car and two rear lights that glow when braking.
//
// AddCarLook dresses an object whose origin is on the ground between the wheels, +Z
// forward (the car template's "Car"). The body is one mesh in the shared lit material;
// the rear lights are a second renderer ("RearLights") whose own material copy carries
// "_EmissionColor", with a game-side ModelRenderer beside it (`rearLightModel`) so the
// car's controller can switch them through its plain-data view (the view bridge copies
// the colour across). Wheels go on the four objects named in `spec` (the template's
// wheel probes) or on new children; each gets a "Tyre" child that spins with the car's
// motion. A blob shadow and, optionally, crates in the bed finish it.
//
//   CarLook look = AddCarLook(car, {.paint = Colors::kPaintRed, .wheels = {fl, fr, rl, rr}});
//   controller.m_bodyRenderer = look.rearLightModel;
//   for (auto* crate : loadBodies) AddCrateLook(*crate);
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/render/fwd.h"

namespace Zorvan {
class ModelRenderer;
}

namespace Zorvan::Content::Art {

struct CarLookSpec {
    engine::Color paint = engine::Color::Hex(0xE8453C);
    engine::Color stripe = engine::Color::Hex(0xF4F6FA);
    float wheelRadius = 0.36f;
    float trackHalf = 0.82f;  // wheel centre from the middle, sideways
    float frontAxle = 1.25f;
    float rearAxle = -1.2f;
    // Wheel objects to dress, front-left, front-right, rear-left, rear-right; any left
    // null is created as a child of the car at its axle position.
    std::array<engine::Object*, 4> wheels{};
    bool load = false;  // visual crates in the bed (the game's load is its own bodies)
    bool shadow = true;
};

struct CarLook {
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* rearLights = nullptr;
    ModelRenderer* rearLightModel = nullptr;
    std::array<engine::Object*, 4> wheels{};
    engine::Vec3 loadMount{0.f};  // centre of the bed floor, car space
};

CarLook AddCarLook(engine::Object& car, const CarLookSpec& spec = {});

// A wooden crate of `size` centred on the object.
engine::MeshRenderer& AddCrateLook(engine::Object& crate, engine::Vec3 size = engine::Vec3(0.6f));

// Turns its object about local X as its parent moves forward, like a wheel of `radius`.
class WheelSpinner : public engine::Component {
  public:
    float radius = 0.36f;

    void OnEnable() override;
    void OnLateFrame() override;

  private:
    engine::Vec3 last_{0.f};
    float angle_ = 0.f;
};

}  // namespace Zorvan::Content::Art
