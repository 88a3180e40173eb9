// The fonts a text draws with: a primary font and an optional fallback consulted for
// characters the primary lacks (the icon font, so icons mix with words by codepoint).
// A character neither has is drawn as the atlas's replacement box.
//
//   engine::FontStack fonts{&library.get("Comfortaa"), &library.get("Icons")};
//   const engine::Font* f = fonts.fontFor(U'\uF005');   // the icon font
#pragma once

#include "engine/text/font.h"

namespace engine {

struct FontStack {
    const Font* primary = nullptr;
    const Font* fallback = nullptr;

    // The first font that has `codepoint`, or nullptr when the replacement box stands in.
    const Font* fontFor(char32_t codepoint) const {
        if (primary != nullptr && primary->hasGlyph(codepoint)) {
            return primary;
        }
        if (fallback != nullptr && fallback->hasGlyph(codepoint)) {
            return fallback;
        }
        return nullptr;
    }
};

}  // namespace engine
