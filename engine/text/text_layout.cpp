/*
 * Breaks styled text into lines, aligns them in a box and emits a textured quad for each visible
 * glyph. Measure and layout both go through plan: prepare turns the text into size-independent
 * items, fits tries candidate sizes if best fit is on, and BreakLines fills lines_ for the chosen
 * size. layout then walks those lines and fetches the glyphs from the atlas. chars_, items_ and
 * lines_ are buffers reused between calls, so prepare must run before anything that measures, and
 * lines_ holds only the latest break.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/text/glyph_atlas.h"

namespace engine {

namespace {

enum class ItemKind : std::uint8_t { Glyph, Space, Newline, Ignored };

// How far a measurement may exceed the rectangle and still count as fitting, so a
// rectangle sized to a text's own measured width never wraps it.
float tolerance(float limit) {
    // For a limit of 200 this is 0.012 pixels; the relative part allows for float rounding, which
    // grows with the sums.
    return 0.01f + std::abs(limit) * 1e-5f;
}

constexpr int kSpacesPerTab = 4;
// Advance of a space for a primary font without one.
constexpr float kFallbackSpaceEm = 0.25f;

}  // namespace

struct TextLayout::Item {
    char32_t codepoint = 0;
    glm::vec4 color{1.f};
    const Font* font = nullptr;  // nullptr: the replacement box
    float advanceEm = 0.f;
    float kerningBeforeEm = 0.f;  // applied only when the previous item is on the same line
    ItemKind kind = ItemKind::Glyph;
};

struct TextLayout::Plan {
    float pixelSize = 0.f;
    float ascender = 0.f;
    float lineAdvance = 0.f;
    float blockTop = 0.f;
    TextExtent extent;
};

TextLayout::TextLayout() = default;
TextLayout::~TextLayout() = default;

void TextLayout::prepare(std::string_view utf8, const TextStyle& style) {
    const Font* primary = style.fonts.primary;
    DecodeStyledText(utf8, style.richText, style.color, chars_);
    items_.clear();
    items_.reserve(chars_.size());
    const float spaceEm = primary->hasGlyph(U' ') ? primary->advanceEm(U' ') : kFallbackSpaceEm;

    // Points into items_, so it depends on the reserve above: with one item per character,
    // push_back never reallocates.
    const Item* previous = nullptr;
    for (const StyledChar& c : chars_) {
        Item item;
        item.codepoint = c.codepoint;
        item.color = c.color;
        if (c.codepoint == U'\n') {
            item.kind = ItemKind::Newline;
        } else if (c.codepoint == U' ' || c.codepoint == U'\t') {
            item.kind = ItemKind::Space;
            item.advanceEm = c.codepoint == U'\t' ? spaceEm * kSpacesPerTab : spaceEm;
        } else if (c.codepoint < 0x20 || (c.codepoint >= 0x7F && c.codepoint < 0xA0)) {
            // Other control characters, '\r' included, take no room and draw nothing.
            item.kind = ItemKind::Ignored;
        } else {
            item.kind = ItemKind::Glyph;
            item.font = style.fonts.fontFor(c.codepoint);
            item.advanceEm =
                item.font != nullptr ? item.font->advanceEm(c.codepoint) : GlyphAtlas::kReplacementAdvanceEm;
            // Kerning needs two glyphs in a row from the same font. A space or newline between
            // them ends the pair, while an ignored character does not, since previous skips it.
            if (previous != nullptr && previous->kind == ItemKind::Glyph && previous->font == item.font &&
                item.font != nullptr && item.font->hasKerning()) {
                item.kerningBeforeEm = item.font->kerningEm(previous->codepoint, c.codepoint);
            }
        }
        items_.push_back(item);
        if (item.kind != ItemKind::Ignored) {
            previous = &items_.back();
        }
    }
}

float TextLayout::advanceAt(std::size_t index, std::size_t lineBegin, float pixelSize) const {
    const Item& item = items_[index];
    // The first item of a line has no left neighbour there, so kerning against the character
    // before the break is dropped.
    const float kerning = index > lineBegin ? item.kerningBeforeEm : 0.f;
    return (item.advanceEm + kerning) * pixelSize;
}

float TextLayout::spanWidth(std::size_t begin, std::size_t end, float pixelSize) const {
    // Spaces hanging past the edge must not count, or a wrapped line would seem too wide and
    // centre or right alignment would be off.
    while (end > begin && items_[end - 1].kind != ItemKind::Glyph) {
        --end;  // trailing spaces and ignored characters
    }
    float width = 0.f;
    for (std::size_t i = begin; i < end; ++i) {
        width += advanceAt(i, begin, pixelSize);
    }
    return width;
}

// Rebuilds lines_ in one pass, where x is the pen position reached on the current line. With
// 10-pixel advances and a width of 45, wrapping "ab cdefg" gives "ab ", "cdef" and "g": d breaks
// at the space, then g finds no space left and splits the word.
TextLayout::Breaks TextLayout::BreakLines(float pixelSize, float maxWidth, bool wrap, bool clipRight) {
    lines_.clear();
    Breaks breaks;
    if (items_.empty()) {
        return breaks;
    }
    const float limit = maxWidth + tolerance(maxWidth);
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    std::size_t begin = 0;
    std::size_t lastSpace = kNone;  // the latest space on the current line
    std::size_t clipAt = kNone;     // where a clipped line ends; the rest up to the newline is dropped
    bool lineHasGlyph = false;      // leading spaces are indentation, not a break opportunity
    float x = 0.f;

    auto finishLine = [&](std::size_t end) {
        const float width = spanWidth(begin, end, pixelSize);
        lines_.push_back(LineSpan{begin, end, width});
        breaks.widest = std::max(breaks.widest, width);
    };

    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (item.kind == ItemKind::Newline) {
            finishLine(clipAt != kNone ? clipAt : i);
            begin = i + 1;
            lastSpace = kNone;
            clipAt = kNone;
            lineHasGlyph = false;
            x = 0.f;
            continue;
        }
        if (clipAt != kNone || item.kind == ItemKind::Ignored) {
            continue;
        }
        if (item.kind == ItemKind::Space) {
            // Spaces never start a new line: they hang past the edge until a word does.
            x += advanceAt(i, begin, pixelSize);
            if (lineHasGlyph) {
                lastSpace = i;
            }
            continue;
        }
        if (wrap) {
            // A second turn is needed when the part of the word carried over is still too wide
            // with this glyph added. The i > begin test ends the loop and lets a glyph wider than
            // the box stand on its own line.
            while (i > begin && x + advanceAt(i, begin, pixelSize) > limit) {
                if (lastSpace != kNone) {
                    finishLine(lastSpace + 1);
                    begin = lastSpace + 1;
                    lastSpace = kNone;
                    x = 0.f;
                    for (std::size_t j = begin; j < i; ++j) {
                        x += advanceAt(j, begin, pixelSize);
                    }
                } else {
                    finishLine(i);
                    begin = i;
                    x = 0.f;
                    breaks.brokeWord = true;
                }
            }
        } else if (clipRight && x + advanceAt(i, begin, pixelSize) > limit) {
            // Unlike wrapping, this makes no exception for the first glyph: a box narrower than it
            // gives an empty line. Later items are skipped until a newline resets clipAt.
            clipAt = i;
            breaks.clipped = true;
            continue;
        }
        x += advanceAt(i, begin, pixelSize);
        lineHasGlyph = true;
    }
    // The last line has no newline to end it. After a trailing newline it is empty but still
    // counts, so "a\n" has two lines.
    finishLine(clipAt != kNone ? clipAt : items_.size());
    return breaks;
}

float TextLayout::unwrappedWidth(float pixelSize) const {
    float widest = 0.f;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= items_.size(); ++i) {
        if (i == items_.size() || items_[i].kind == ItemKind::Newline) {
            widest = std::max(widest, spanWidth(begin, i, pixelSize));
            begin = i + 1;
        }
    }
    return widest;
}

namespace {

float blockHeight(std::size_t lineCount, float ascender, float descender, float lineAdvance) {
    // Without this, lineCount - 1 would wrap round to a huge unsigned value.
    if (lineCount == 0) {
        return 0.f;
    }
    return static_cast<float>(lineCount - 1) * lineAdvance + (ascender - descender);
}

}  // namespace

// Needs prepare to have run, and overwrites lines_ with the break at this size. A size that splits
// a word is rejected even if the height fits; clipping is off so that an overlong line shows in
// breaks.widest.
bool TextLayout::fits(float pixelSize, glm::vec2 boxSize, const TextStyle& style) {
    const Breaks breaks = BreakLines(pixelSize, boxSize.x, style.wordWrap, false);
    const FontMetrics m = style.fonts.primary->metrics(pixelSize);
    const float lineAdvance = m.lineHeight * std::max(style.lineSpacing, 0.f);
    const float height = blockHeight(lines_.size(), m.ascender, m.descender, lineAdvance);
    return !breaks.brokeWord && breaks.widest <= boxSize.x + tolerance(boxSize.x) &&
           height <= boxSize.y + tolerance(boxSize.y);
}

TextLayout::Plan TextLayout::plan(std::string_view utf8, glm::vec2 boxSize, const TextStyle& style) {
    if (style.fonts.primary == nullptr) {
        throw std::invalid_argument("text style has no font");
    }
    Plan p;
    float pixelSize = style.fontSize;
    prepare(utf8, style);

    if (style.bestFit) {
        // Only whole sizes are tried: limits of 10.5 and 40.7 become 11 and 40. The two max calls
        // keep 1 <= low <= high.
        const float low = std::max(1.f, std::ceil(style.bestFitMinSize));
        const float high = std::max(low, std::floor(style.bestFitMaxSize));
        if (fits(high, boxSize, style)) {
            pixelSize = high;
        } else {
            // Fitting is monotonic in the size: everything scales linearly with it.
            pixelSize = low;
            // Searches the sizes strictly between low and high, with pixelSize holding the largest
            // found to fit. low is the fallback and is used untested, even if the text overflows
            // at it. From 10 to 40 the first try is 25; if that fits, the next is 32.
            int lo = static_cast<int>(low) + 1;
            int hi = static_cast<int>(high) - 1;
            while (lo <= hi) {
                const int mid = lo + (hi - lo) / 2;
                if (fits(static_cast<float>(mid), boxSize, style)) {
                    pixelSize = static_cast<float>(mid);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
    }
    // Also catches NaN. lines_ may still hold an earlier break, so it is cleared to make layout
    // draw nothing.
    if (!(pixelSize > 0.f) || !std::isfinite(pixelSize)) {
        lines_.clear();
        return p;
    }

    const bool truncate = style.overflow == TextOverflow::Truncate;
    // Breaks again even after best fit, because the last size fits tried need not be the chosen
    // one.
    const Breaks breaks = BreakLines(pixelSize, boxSize.x, style.wordWrap, truncate && !style.wordWrap);
    const FontMetrics m = style.fonts.primary->metrics(pixelSize);
    const float lineAdvance = m.lineHeight * std::max(style.lineSpacing, 0.f);

    std::size_t visible = lines_.size();
    const float heightLimit = boxSize.y + tolerance(boxSize.y);
    if (truncate) {
        // Drops whole lines from the bottom, possibly all of them. If one line takes 38 and each
        // further one 40, three need 118, so a box of 100 keeps two (78).
        while (visible > 0 && blockHeight(visible, m.ascender, m.descender, lineAdvance) > heightLimit) {
            --visible;
        }
    }
    const float visibleHeight = blockHeight(visible, m.ascender, m.descender, lineAdvance);
    float widest = 0.f;
    for (std::size_t k = 0; k < visible; ++k) {
        widest = std::max(widest, lines_[k].width);
    }

    p.pixelSize = pixelSize;
    p.ascender = m.ascender;
    p.lineAdvance = lineAdvance;
    switch (style.verticalAlign) {
        case VerticalAlign::Top:
            p.blockTop = 0.f;
            break;
        case VerticalAlign::Middle:
            // Negative when the text is taller than the box, so the overflow is shared between top
            // and bottom.
            p.blockTop = (boxSize.y - visibleHeight) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            p.blockTop = boxSize.y - visibleHeight;
            break;
    }
    p.extent.size = glm::vec2(widest, visibleHeight);
    // The preferred width ignores wrapping, while the height counts all the broken lines, so this
    // must come before lines_ is cut to the visible ones.
    p.extent.preferredSize = glm::vec2(unwrappedWidth(pixelSize),
                                       blockHeight(lines_.size(), m.ascender, m.descender, lineAdvance));
    p.extent.fontSize = pixelSize;
    p.extent.lineCount = visible;
    p.extent.truncated = breaks.clipped || visible < lines_.size();
    lines_.resize(visible);
    return p;
}

TextExtent TextLayout::Measure(std::string_view utf8, glm::vec2 boxSize, const TextStyle& style) {
    return plan(utf8, boxSize, style).extent;
}

TextLayoutResult TextLayout::layout(GlyphAtlas& atlas, std::string_view utf8, glm::vec2 boxSize,
                                    const TextStyle& style) {
    const Plan p = plan(utf8, boxSize, style);
    TextLayoutResult result;
    result.extent = p.extent;
    result.lines.reserve(lines_.size());
    result.quads.reserve(items_.size());

    for (std::size_t k = 0; k < lines_.size(); ++k) {
        const LineSpan& span = lines_[k];
        TextLine line;
        line.width = span.width;
        switch (style.horizontalAlign) {
            case HorizontalAlign::Left:
                line.x = 0.f;
                break;
            case HorizontalAlign::Center:
                line.x = (boxSize.x - span.width) * 0.5f;
                break;
            case HorizontalAlign::Right:
                line.x = boxSize.x - span.width;
                break;
        }
        // y grows downwards here. Each baseline is rounded from the unrounded sum, so errors do
        // not build up: with blockTop 0, ascender 30.4 and advance 39.6, lines sit at 30, 70 and
        // 110.
        line.baseline = std::round(p.blockTop + p.ascender + static_cast<float>(k) * p.lineAdvance);
        line.firstQuad = result.quads.size();

        float penX = line.x;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const Item& item = items_[i];
            if (item.kind != ItemKind::Glyph) {
                if (item.kind == ItemKind::Space) {
                    penX += advanceAt(i, span.begin, p.pixelSize);
                }
                continue;
            }
            // Same rule as advanceAt, applied before the quad is placed, so the pen covers the
            // width that was measured.
            if (i > span.begin) {
                penX += item.kerningBeforeEm * p.pixelSize;
            }
            const AtlasGlyph g = item.font != nullptr ? atlas.glyph(*item.font, item.codepoint, p.pixelSize)
                                                      : atlas.replacementGlyph(p.pixelSize);
            if (g.page >= 0) {
                // Differs from 1 when the atlas rounded or capped the size: with default settings,
                // 70 is rasterised at 72, giving about 0.972.
                const float scale = p.pixelSize / static_cast<float>(g.rasterSize);
                float left = penX + g.bearing.x * scale;
                // Only the quad is rounded; penX keeps its fraction, so spacing errors do not add
                // up along the line.
                if (scale == 1.f) {
                    left = std::round(left);  // texel-for-pixel glyphs stay sharp on whole pixels
                }
                const float top = line.baseline - g.bearing.y * scale;
                GlyphQuad quad;
                quad.min = glm::vec2(left, top);
                quad.max = glm::vec2(left + static_cast<float>(g.rect.width) * scale,
                                     top + static_cast<float>(g.rect.height) * scale);
                quad.page = g.page;
                quad.uvMin = g.uvMin;
                quad.uvMax = g.uvMax;
                quad.color = item.color;
                result.quads.push_back(quad);
            }
            penX += item.advanceEm * p.pixelSize;
        }
        line.quadCount = result.quads.size() - line.firstQuad;
        result.lines.push_back(line);
    }
    return result;
}

}  // namespace engine
