// How a text is laid out in its rectangle: fonts, size, spacing, alignment, wrapping,
// overflow, best fit and rich text. The UI canvas keeps one per text element and
// hands it to TextLayout.
#pragma once

#include <glm/vec4.hpp>

#include "engine/text/font_stack.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// What happens to text that does not fit the rectangle.
enum class TextOverflow {
    Overflow,  // drawn outside the rectangle
    Truncate,  // lines that do not fit entirely below are dropped; without word wrap,
               // characters past the right edge are dropped too
};

struct TextStyle {
    FontStack fonts;          // the primary font is required; it also gives the line metrics
    float fontSize = 36.f;    // pixels per em; ignored when bestFit is on
    float lineSpacing = 1.f;  // multiple of the primary font's line height
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    // Best fit picks the largest whole-pixel size in [bestFitMinSize, bestFitMaxSize]
    // at which the text fits the rectangle without breaking a word; the minimum when
    // none does (the overflow mode then applies).
    bool bestFit = false;
    float bestFitMinSize = 10.f;
    float bestFitMaxSize = 72.f;
    bool richText = false;  // honour <color=#RRGGBB>...</color>
    glm::vec4 color{1.f};   // RGBA in [0, 1]
};

}  // namespace engine
