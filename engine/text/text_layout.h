// Lays out a UTF-8 string in a rectangle and produces the quads that draw it.
//
// Coordinates are pixels with the origin at the rectangle's top-left corner and y
// growing downwards; the canvas maps them onto its rect transform. For crisp text,
// lay out in screen pixels: glyphs drawn at their raster size are snapped to whole
// pixels.
//
// Lines break at explicit newlines and, with word wrap, at spaces; a word longer than
// the line is broken between characters. Spaces at the end of a wrapped line hang
// past it and do not count towards its width. Characters the primary font lacks come
// from the fallback font, then from the atlas's replacement box. Kerning applies
// between neighbours drawn from the same font.
//
//   engine::TextLayout layout;
//   engine::TextLayoutResult r = layout.layout(atlas, "Level 12", {600.f, 120.f}, style);
//   for (const engine::GlyphQuad& q : r.quads) { /* draw q.min..q.max with q.uvMin..q.uvMax */ }
//
// A TextLayout keeps scratch buffers between calls; keep one per canvas, not per text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/text/styled_text.h"
#include "engine/text/text_style.h"

namespace engine {

class GlyphAtlas;

struct GlyphQuad {
    glm::vec2 min{0.f};  // top-left corner
    glm::vec2 max{0.f};  // bottom-right corner
    int page = 0;        // atlas page whose texture to sample
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{0.f};
    glm::vec4 color{1.f};
};

struct TextLine {
    float x = 0.f;         // pen position where the line starts (after alignment)
    float baseline = 0.f;  // y of the baseline
    float width = 0.f;     // advance width, trailing spaces excluded
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

struct TextExtent {
    glm::vec2 size{0.f};  // the drawn lines: widest line, and top of the first to bottom of the last
    // What the text asks for, for layout groups: its widest explicit line unwrapped,
    // and the height of all its lines at the rectangle's width, truncation ignored.
    glm::vec2 preferredSize{0.f};
    float fontSize = 0.f;       // the size used, after best fit
    std::size_t lineCount = 0;  // lines drawn
    bool truncated = false;     // the overflow mode dropped something
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    std::vector<TextLine> lines;
    TextExtent extent;
};

class TextLayout {
  public:
    TextLayout();
    ~TextLayout();

    // Throws std::invalid_argument when the style has no primary font. A size that is
    // not positive gives an empty result.
    TextLayoutResult layout(GlyphAtlas& atlas, std::string_view utf8, glm::vec2 boxSize,
                            const TextStyle& style);

    // The same measurements as layout() without producing quads or touching an atlas.
    TextExtent Measure(std::string_view utf8, glm::vec2 boxSize, const TextStyle& style);

  private:
    struct Item;
    struct LineSpan {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.f;
    };
    struct Breaks {
        bool brokeWord = false;
        bool clipped = false;
        float widest = 0.f;
    };
    struct Plan;

    void prepare(std::string_view utf8, const TextStyle& style);
    float advanceAt(std::size_t index, std::size_t lineBegin, float pixelSize) const;
    float spanWidth(std::size_t begin, std::size_t end, float pixelSize) const;
    Breaks BreakLines(float pixelSize, float maxWidth, bool wrap, bool clipRight);
    float unwrappedWidth(float pixelSize) const;
    bool fits(float pixelSize, glm::vec2 boxSize, const TextStyle& style);
    Plan plan(std::string_view utf8, glm::vec2 boxSize, const TextStyle& style);

    std::vector<StyledChar> chars_;
    std::vector<Item> items_;
    std::vector<LineSpan> lines_;
};

}  // namespace engine
