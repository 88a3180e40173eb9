// FXColorChanger: recolours a set of particle effects, keeping their shading.
//
//   changer.ShiftHue(engine::Color::Hex(0x2F80ED));   // every effect turns blue, same shades
//   changer.ChangeColor(engine::Color::Hex(0xFFD23F)); // start colours become that colour
//   changer.Play(0);
//
// ShiftHue keeps each colour's saturation and value (and every alpha) and replaces only
// its hue, on the start colour and on every colour key of the colour-over-lifetime
// gradient. ChangeColor sets the start colour's red, green and blue. Fields the template
// sets: m_fxList, m_targetColor.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"

namespace Zorvan {

class FXColorChanger : public engine::Component {
  public:
    engine::Color m_targetColor = engine::Color::White();
    std::vector<engine::Ref<engine::ParticleSystemComponent>> m_fxList;

    // Plays the effect at `index`; other indices are ignored.
    void Play(int index);
    void ShiftHue() { ShiftHue(m_targetColor); }
    void ShiftHue(const engine::Color& color);
    void ShiftHue(engine::ParticleSystemComponent& ps, const engine::Color& color);
    void ChangeColor(const engine::Color& color);
    void ChangeColor(engine::ParticleSystemComponent& ps, const engine::Color& color);
};

// Hue, saturation and value, each in [0, 1].
struct Hsv {
    float h = 0.f;
    float s = 0.f;
    float v = 0.f;
};
Hsv RgbToHsv(engine::Vec3 rgb);
engine::Vec3 HsvToRgb(const Hsv& hsv);

}  // namespace Zorvan
