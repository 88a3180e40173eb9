// RGBA colour of four floats in 0..1 (linear values as authored; no colour management).
#pragma once

#include "engine/math/mathf.h"
#include "engine/math/types.h"

namespace engine {

// Carries a colour as four plain floats and converts it to a Vec4 or blends it. A default value is
// opaque black. No function clamps the channels; LerpColor limits only t, so out-of-range channels
// pass through.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    // From 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.f) {
        // Bits above the low 24 are ignored: 0xFF8000 gives r = 1, g = 128/255, about 0.502, and b
        // = 0.
        return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, alpha};
    }

    Vec4 vec() const { return {r, g, b, a}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend bool operator==(const Color&, const Color&) = default;
};

inline Color LerpColor(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
