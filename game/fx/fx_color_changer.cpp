/*
 * Recolours particle systems by converting their colours to hue, saturation and value and back.
 * The list overloads skip empty references and hand each system to the overload that edits it in
 * place. Both conversions treat hue as a fraction of a full turn, split into six sectors.
 */
#include "game/fx/fx_color_changer.h"

#include <algorithm>
#include <cmath>

namespace Zorvan {

Hsv RgbToHsv(engine::Vec3 rgb) {
    const float maxC = std::max({rgb.x, rgb.y, rgb.z});
    const float minC = std::min({rgb.x, rgb.y, rgb.z});
    const float delta = maxC - minC;
    Hsv out;
    out.v = maxC;
    out.s = maxC > 0.f ? delta / maxC : 0.f;
    // Greys have no hue: returning here avoids dividing by zero and leaves h at 0, which is red. A
    // white or grey target passed to ShiftHue therefore counts as red.
    if (delta <= 0.f) {
        return out;
    }
    float h;
    if (maxC == rgb.x) {
        h = (rgb.y - rgb.z) / delta;
    } else if (maxC == rgb.y) {
        h = 2.f + (rgb.z - rgb.x) / delta;
    } else {
        h = 4.f + (rgb.x - rgb.y) / delta;
    }
    // h is in sixths of a turn and can be negative only in the red branch: (1, 0, 0.5) gives -0.5,
    // then -0.083, wrapped to 0.917.
    h /= 6.f;
    out.h = h < 0.f ? h + 1.f : h;
    return out;
}

engine::Vec3 HsvToRgb(const Hsv& hsv) {
    // Taking the fraction accepts hues outside [0, 1), so 1.25 acts as 0.25. A tiny negative hue
    // can round up to exactly 6, which the modulo sends back to sector 0.
    const float h = (hsv.h - std::floor(hsv.h)) * 6.f;
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = hsv.v * (1.f - hsv.s);
    const float q = hsv.v * (1.f - hsv.s * f);
    const float t = hsv.v * (1.f - hsv.s * (1.f - f));
    switch (sector) {
        case 0:
            return {hsv.v, t, p};
        case 1:
            return {q, hsv.v, p};
        case 2:
            return {p, hsv.v, t};
        case 3:
            return {p, q, hsv.v};
        case 4:
            return {t, p, hsv.v};
        default:
            return {hsv.v, p, q};
    }
}

namespace {
// Saturation and value pass through: (0.8, 0.4, 0.4) with hue 2/3 becomes (0.4, 0.4, 0.8). A grey
// has saturation 0 and comes back unchanged.
engine::Vec3 WithHue(engine::Vec3 rgb, float hue) {
    Hsv hsv = RgbToHsv(rgb);
    hsv.h = hue;
    return HsvToRgb(hsv);
}
}  // namespace

void FXColorChanger::Play(int index) {
    if (index < 0 || index >= static_cast<int>(m_fxList.size())) {
        return;
    }
    if (engine::ParticleSystemComponent* ps = m_fxList[static_cast<std::size_t>(index)].get()) {
        ps->Play();
    }
}

void FXColorChanger::ShiftHue(const engine::Color& color) {
    for (const engine::Ref<engine::ParticleSystemComponent>& ps : m_fxList) {
        if (ps) {
            ShiftHue(*ps, color);
        }
    }
}

void FXColorChanger::ShiftHue(engine::ParticleSystemComponent& ps, const engine::Color& color) {
    const float hue = RgbToHsv({color.r, color.g, color.b}).h;
    glm::vec4& start = ps.main().startColor;
    start = glm::vec4(WithHue(engine::Vec3(start), hue), start.w);

    engine::Gradient& gradient = ps.colorOverLifetime().color;
    // The keys are edited in a separate list and the gradient is rebuilt from it, with the alpha
    // keys passed through as they were.
    std::vector<engine::GradientColorKey> keys = gradient.colorKeys();
    for (engine::GradientColorKey& key : keys) {
        key.color = WithHue(key.color, hue);
    }
    gradient = engine::Gradient(std::move(keys), gradient.alphaKeys());
}

void FXColorChanger::ChangeColor(const engine::Color& color) {
    for (const engine::Ref<engine::ParticleSystemComponent>& ps : m_fxList) {
        if (ps) {
            ChangeColor(*ps, color);
        }
    }
}

void FXColorChanger::ChangeColor(engine::ParticleSystemComponent& ps, const engine::Color& color) {
    glm::vec4& start = ps.main().startColor;
    start = glm::vec4(color.r, color.g, color.b, start.w);
}

}  // namespace Zorvan
