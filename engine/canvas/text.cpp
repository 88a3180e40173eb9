/*
 * Turns a UTF-8 string and its style settings into glyph quads for drawing and into sizes for
 * parent layouts. The setters store a value and call Invalidate, which outdates two separate
 * caches: the quads that Populate draws from and the measurements that PreferredSize and
 * LayoutSizesFor share. Populate lays out in screen pixels, keeps the result in canvas units
 * relative to the rectangle's top-left corner, and adds position and colour to copies on each
 * call. Measuring runs at scale 1 and never touches the drawn layout. Both paths get their
 * settings from Style.
 */
#include "engine/canvas/text.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace engine {

namespace {
// Laid out in this colour, characters without a colour tag are told from tagged ones
// (whose red, green and blue are the tag's, never negative).
constexpr glm::vec4 kUntagged{-1.f, -1.f, -1.f, 1.f};
// Stands for "no limit" as a finite number: the height in each measurement, and the width when the
// unwrapped width is wanted.
constexpr float kUnbounded = 1e7f;
}  // namespace

Text::Text() : font_(FontLibrary::kRegular) {}

// The flag serves Populate, which clears it. The counter serves the const measuring methods, which
// compare it with the revision they last measured. A new setting that affects layout has to come
// through here, or both caches keep serving the old result.
void Text::Invalidate() {
    dirty_ = true;
    ++revision_;
    world().CountEdit();  // its preferred size feeds the layout
}

// Setting the same string again is free: no new layout and no counted edit, so callers may do it
// every frame.
void Text::SetText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        Invalidate();
    }
}

void Text::SetFont(std::string fontName) {
    if (fontName != font_) {
        font_ = std::move(fontName);
        // A new name earns its own warning if it is unknown too.
        warnedFont_ = false;
        Invalidate();
    }
}

void Text::SetFontSize(float size) {
    fontSize_ = size;
    Invalidate();
}

void Text::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
    Invalidate();
}

void Text::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    Invalidate();
}

void Text::SetOverflow(TextOverflow overflow) {
    overflow_ = overflow;
    Invalidate();
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    bestFit_ = on;
    bestFitMin_ = minSize;
    bestFitMax_ = maxSize;
    Invalidate();
}

void Text::SetRichText(bool on) {
    richText_ = on;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    Invalidate();
}

void Text::SetIconFallback(bool on) {
    iconFallback_ = on;
    Invalidate();
}

// Fills `style` from the settings, with the font sizes multiplied by `scale`: size 38 at scale 2
// becomes 76 pixels, and best-fit limits 10 and 72 become 20 and 144. Line spacing is passed on
// unscaled. Returns false, leaving `style` untouched, when there is no font library or when
// neither the chosen font nor the regular one is in it; callers then treat the text as empty.
bool Text::Style(TextStyle& style, float scale) const {
    const FontLibrary* fonts = canvasSystem().fonts();
    if (fonts == nullptr) {
        return false;
    }
    std::string_view name = font_;
    if (fonts->find(name) == nullptr) {
        // Layout and measuring both come through here repeatedly, so the flag limits the log to
        // one warning per font name. It is mutable because this method is const.
        if (!warnedFont_) {
            Log::Warning("Text \"" + object().name() + "\": no font named \"" + font_ + "\", using " +
                         std::string(FontLibrary::kRegular));
            warnedFont_ = true;
        }
        name = FontLibrary::kRegular;
        if (fonts->find(name) == nullptr) {
            return false;
        }
    }
    style.fonts = iconFallback_ ? fonts->withIcons(name) : FontStack{&fonts->get(name), nullptr};
    style.fontSize = fontSize_ * scale;
    style.lineSpacing = lineSpacing_;
    style.horizontalAlign = horizontal_;
    style.verticalAlign = vertical_;
    style.wordWrap = wordWrap_;
    style.overflow = overflow_;
    style.bestFit = bestFit_;
    style.bestFitMinSize = bestFitMin_ * scale;
    style.bestFitMaxSize = bestFitMax_ * scale;
    style.richText = richText_;
    // The text's own colour is left out of the layout, so changing it needs no new one; Populate
    // puts it in when it copies the quads.
    style.color = kUntagged;
    return true;
}

void Text::Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) {
    const Vec2 size = context.rect.size();
    const float scale = context.scaleFactor > 0.f ? context.scaleFactor : 1.f;
    const FontLibrary* fonts = context.system.fonts();
    // Position and colour are missing from this test on purpose: they are applied below on every
    // call, so moving or tinting a text reuses the cached quads.
    if (dirty_ || size != laidOutSize_ || scale != laidOutScale_ || fonts != laidOutFonts_) {
        quads_.clear();
        resolvedSize_ = 0.f;
        lineCount_ = 0;
        TextStyle style;
        if (!text_.empty() && Style(style, scale)) {
            // A hair of slack: a box sized to the text's own preferred width must not wrap
            // it over a rounding error of the scaling.
            const Vec2 box = size * scale + Vec2(0.01f, 0.f);
            const TextLayoutResult r =
                context.system.textLayout().layout(context.system.glyphAtlas(), text_, box, style);
            quads_.reserve(r.quads.size());
            // With scale 2, a glyph spanning 10 to 50 pixels below the top edge gets top = -5 and
            // bottom = -25 units. The sign flips because layout y grows downwards and canvas y
            // upwards.
            for (const GlyphQuad& g : r.quads) {
                // From pixels below the rectangle's top-left corner to units above it.
                const float x0 = g.min.x / scale;
                const float x1 = g.max.x / scale;
                const float top = -g.min.y / scale;
                const float bottom = -g.max.y / scale;
                const Color c(g.color.x, g.color.y, g.color.z, g.color.w);
                CanvasQuad q;
                q.texture = CanvasTexture::Glyphs(g.page);
                // Corners run bottom-left, top-left, top-right, bottom-right. The smaller v
                // belongs to the top edge.
                q.corners = {CanvasVertex{{x0, bottom}, {g.uvMin.x, g.uvMax.y}, c},
                             CanvasVertex{{x0, top}, {g.uvMin.x, g.uvMin.y}, c},
                             CanvasVertex{{x1, top}, {g.uvMax.x, g.uvMin.y}, c},
                             CanvasVertex{{x1, bottom}, {g.uvMax.x, g.uvMax.y}, c}};
                quads_.push_back(q);
            }
            resolvedSize_ = r.extent.fontSize / scale;
            lineCount_ = r.extent.lineCount;
        }
        // Recorded even when the text was empty or Style failed, so a failure is not retried on
        // each call, only once one of the compared values changes.
        dirty_ = false;
        laidOutSize_ = size;
        laidOutScale_ = scale;
        laidOutFonts_ = fonts;
    }
    // The rectangle's y is its bottom edge: at (100, 200) with height 80 the corner is (100, 280),
    // and a glyph top of -5 lands at 275.
    const Vec2 topLeft(context.rect.x, context.rect.y + context.rect.height);
    const Color& base = color();
    // Taken by value: changing the cached quads would add the offset again on each call and
    // overwrite the untagged marker.
    for (CanvasQuad q : quads_) {
        for (CanvasVertex& v : q.corners) {
            v.position += topLeft;
            v.color = v.color.r < 0.f ? base : Color(v.color.r, v.color.g, v.color.b, base.a);
        }
        out.push_back(q);
    }
}

// Remembers one answer, for the last width asked. A change of revision or font library drops it,
// with -1 meaning nothing is measured yet.
Vec2 Text::PreferredSize(float width) const {
    CanvasSystem& system = canvasSystem();
    if (measuredRevision_ != revision_ || measuredFonts_ != system.fonts()) {
        measuredRevision_ = revision_;
        measuredFonts_ = system.fonts();
        measuredWidth_ = -1.f;
        unwrappedWidth_ = -1.f;
    }
    if (width == measuredWidth_) {
        return measured_;
    }
    TextStyle style;
    Vec2 size(0.f);
    if (!text_.empty() && Style(style, 1.f)) {
        // Best fit would shrink the text to the very box being asked about, so the plain font size
        // is measured.
        style.bestFit = false;
        size = system.textLayout().Measure(text_, {width, kUnbounded}, style).preferredSize;
    }
    measuredWidth_ = width;
    measured_ = size;
    return size;
}

LayoutSizes Text::LayoutSizesFor(const RectTransform&, Vec2 size, RectAxis axis) const {
    LayoutSizes s;
    if (axis == RectAxis::Horizontal) {
        // The unwrapped width does not depend on the box: keep it apart from the height query.
        if (measuredRevision_ != revision_ || measuredFonts_ != canvasSystem().fonts() ||
            unwrappedWidth_ < 0.f) {
            // PreferredSize resets this field to -1 when its data is stale, so the assignment has
            // to come after the call, as it does here.
            unwrappedWidth_ = PreferredSize(kUnbounded).x;
        }
        s.preferred = unwrappedWidth_;
    } else {
        // The height depends on wrapping at size.x, so the answer holds only for that width.
        s.preferred = PreferredSize(size.x).y;
    }
    return s;
}

}  // namespace engine
