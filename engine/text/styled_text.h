// A UTF-8 string turned into characters with their colours.
//
// With rich text on, the only markup is the colour tag: `<color=#RRGGBB>...</color>`
// (hex digits and the tag name in either case). Tags nest; a closing tag restores the
// colour outside it, and an unclosed tag lasts to the end. The tag sets red, green and
// blue; alpha stays the base colour's, so fading a text fades its coloured words too.
// Anything else between angle brackets, and a `</color>` with nothing open, is
// ordinary text. Invalid UTF-8 reads as U+FFFD.
//
//   std::vector<engine::StyledChar> chars;
//   engine::DecodeStyledText("Get <color=#FFD700>3</color> keys", true, white, chars);
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct StyledChar {
    char32_t codepoint = 0;
    glm::vec4 color{1.f};
};

// Replaces the contents of `out` (a buffer the caller reuses between texts).
void DecodeStyledText(std::string_view utf8, bool richText, glm::vec4 baseColor,
                      std::vector<StyledChar>& out);

}  // namespace engine
