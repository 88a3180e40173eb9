// The tints a selectable widget shows in each of its states.
#pragma once

#include "engine/math/color.h"

namespace engine {

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = Color::Hex(0xF5F5F5);
    Color pressed = Color::Hex(0xC8C8C8);
    Color disabled = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;  // seconds of unscaled time from one tint to the next

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace engine
