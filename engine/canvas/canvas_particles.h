// CanvasParticles: draws a ParticleSystemComponent of a UI node in the canvas pass, so
// click bursts, counter bursts and reward effects sit on the UI instead of in the 3D view.
//
//   RectTransform& fx = CreateUiObject(button, "Particles");     // last child: drawn on top
//   auto& ps = fx.object().AddComponent<ParticleSystemComponent>();
//   ps.playOnEnable = false;
//   ps.emission().bursts = {{0.f, 16}};
//   fx.object().AddComponent<CanvasParticles>().SetSprite("circle");
//
// The particle system simulates in its node's local space, in canvas units (a start
// speed of 600 crosses 600 reference pixels a second; gravity is 9.81 units per second
// squared times the modifier, so UI effects use large modifiers). Each particle is a
// square of its current size, turned by its rotation, tinted by its colour times the
// graphic's colour. The scene renderer leaves a system drawn here alone. Touches pass
// through (raycastTarget is off).
#pragma once

#include <string>
#include <string_view>

#include "engine/canvas/graphic.h"
#include "engine/core/ref.h"

namespace engine {

class ParticleSystemComponent;

class CanvasParticles final : public Graphic {
  public:
    // The system drawn: the one on this node when left empty at creation.
    Ref<ParticleSystemComponent> source;

    // A sprite of the generated atlas by name (looked up when drawn); empty: plain squares.
    const std::string& spriteName() const { return spriteName_; }
    void SetSprite(std::string_view atlasName) { spriteName_ = std::string(atlasName); }

    void OnCreate() override;
    void OnDestroy() override;
    void Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) override;

  private:
    std::string spriteName_;
};

}  // namespace engine
