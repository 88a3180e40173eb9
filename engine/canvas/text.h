// Text: a UTF-8 string laid out in its rectangle with the game's fonts.
//
//   Text& label = rt.object().AddComponent<Text>();
//   label.SetText("Get <color=#FFD700>3</color> keys");
//   label.SetFont("Comfortaa-Bold");          // a FontLibrary name
//   label.SetFontSize(54.f);                  // canvas units
//   label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
//   label.SetRichText(true);
//   label.SetColor(style.palette.textDark);
//
// Layout comes from engine/text (TextLayout) and is redone only when the text, a
// setting, the rectangle's size or the canvas scale changes. Glyphs are laid out in
// screen pixels (size times the canvas scale factor) so small text stays crisp; the
// node's own scale (a squash animation) stretches them without a new layout. Icon
// codepoints (Font Awesome, U+F000..) fall back to the icon font unless iconFallback is
// off. Rich colour tags set red, green and blue; the text's colour gives the rest and
// all of the alpha. An unknown font name falls back to the regular font with a warning.
// Texts ask their parent layout for their unwrapped width and their height at the
// width they have.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/canvas/layout_source.h"
#include "engine/text/fwd.h"
#include "engine/text/text_style.h"

namespace engine {

class Text : public Graphic, public ILayoutSource {
  public:
    Text();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const std::string& font() const { return font_; }
    void SetFont(std::string fontName);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    HorizontalAlign horizontalAlign() const { return horizontal_; }
    VerticalAlign verticalAlign() const { return vertical_; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    TextOverflow overflow() const { return overflow_; }
    void SetOverflow(TextOverflow overflow);
    bool bestFit() const { return bestFit_; }
    // Shrinks the size (between min and max) until the text fits the rectangle.
    void SetBestFit(bool on, float minSize = 10.f, float maxSize = 72.f);
    bool richText() const { return richText_; }
    void SetRichText(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    bool iconFallback() const { return iconFallback_; }
    void SetIconFallback(bool on);

    // The size in canvas units the last layout used (after best fit).
    float resolvedFontSize() const { return resolvedSize_; }
    // Lines drawn by the last layout.
    std::size_t lineCount() const { return lineCount_; }
    // Width of the widest explicit line unwrapped, and the height of all lines at `width`.
    Vec2 PreferredSize(float width) const;

    void Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) override;
    LayoutSizes LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const override;

  private:
    bool Style(TextStyle& style, float scale) const;
    void Invalidate();

    std::string text_;
    std::string font_;
    float fontSize_ = 38.f;
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
    bool wordWrap_ = true;
    TextOverflow overflow_ = TextOverflow::Overflow;
    bool bestFit_ = false;
    float bestFitMin_ = 10.f;
    float bestFitMax_ = 72.f;
    bool richText_ = false;
    float lineSpacing_ = 1.f;
    bool iconFallback_ = true;

    // The last layout, in the node's space, with colours still to be applied.
    bool dirty_ = true;
    Vec2 laidOutSize_{-1.f};
    float laidOutScale_ = 0.f;
    const FontLibrary* laidOutFonts_ = nullptr;
    std::vector<CanvasQuad> quads_;
    float resolvedSize_ = 0.f;
    std::size_t lineCount_ = 0;
    mutable bool warnedFont_ = false;
    // Measurements for layouts, kept until the text or a setting changes.
    mutable std::uint64_t measuredRevision_ = ~std::uint64_t{0};
    mutable const FontLibrary* measuredFonts_ = nullptr;
    mutable float measuredWidth_ = -1.f;
    mutable Vec2 measured_{0.f};
    mutable float unwrappedWidth_ = -1.f;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
