// Glyphs rasterised on demand into pages of a coverage bitmap, for the renderer to
// upload as single-channel textures.
//
// A glyph is keyed by (font, raster size, codepoint) and rasterised once; asking again
// returns the cached placement. Sizes are rounded to a raster size (rasterSizeFor):
// whole pixels up to 64 px, so ordinary UI text is drawn texel for pixel, then coarser
// steps, because large text costs much atlas area and a few percent of scale is
// invisible at that size. When a page is full the atlas opens another; pages are never
// evicted, which suits the game's small character set.
//
// A character missing from every font of the stack gets a visible replacement box,
// never a failure. Blank glyphs (spaces) take no atlas area and report page -1.
//
//   engine::GlyphAtlas atlas;
//   engine::AtlasGlyph g = atlas.glyph(fonts, U'A', 36.f);
//   const engine::AtlasPage& page = atlas.page(g.page);   // upload when its revision moved
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/text/atlas_page.h"
#include "engine/text/font_stack.h"

namespace engine {

struct AtlasSettings {
    int pageSize = 1024;  // pages are square
    int padding = 2;      // empty texels between glyphs and to the page edges
    // Sizes above this are drawn from the glyph rasterised at this size, scaled. It is
    // further limited to a quarter of the page so any glyph fits on an empty page.
    int maxRasterSize = 256;
};

struct AtlasGlyph {
    int page = -1;         // -1: nothing to draw (blank glyph)
    PixelRect rect;        // texels on the page
    glm::vec2 uvMin{0.f};  // top-left texture coordinate, v = 0 at the page's first row
    glm::vec2 uvMax{0.f};
    // At the raster size: from the pen position to the bitmap's left edge, and from
    // the baseline up to its top edge. Scale by pixelSize / rasterSize to draw.
    glm::vec2 bearing{0.f};
    int rasterSize = 0;
    bool replacement = false;  // the replacement box: no font of the stack had the character
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(AtlasSettings settings = {});

    // The glyph of `codepoint` from the first font of `fonts` that has it, else the
    // replacement box, at the raster size for `pixelSize`.
    AtlasGlyph glyph(const FontStack& fonts, char32_t codepoint, float pixelSize);
    // The glyph from `font`; the replacement box when the font lacks it.
    AtlasGlyph glyph(const Font& font, char32_t codepoint, float pixelSize);
    // The box drawn for characters no font has: an outlined rectangle on the baseline.
    AtlasGlyph replacementGlyph(float pixelSize);
    // Pen advance of the replacement box, per pixel of size (see Font::advanceEm).
    static constexpr float kReplacementAdvanceEm = 0.6f;

    // The whole-pixel size glyphs requested at `pixelSize` are rasterised at.
    int rasterSizeFor(float pixelSize) const;

    std::size_t pageCount() const { return pages_.size(); }
    const AtlasPage& page(std::size_t index) const { return *pages_.at(index); }
    // Called by the renderer once it has uploaded the page.
    void MarkUploaded(std::size_t index) { pages_.at(index)->ClearDirty(); }

    const AtlasSettings& settings() const { return settings_; }
    // Distinct glyphs held, blank ones included.
    std::size_t glyphCount() const { return glyphs_.size(); }
    // How many times a glyph was rasterised; stays put while requests hit the cache.
    std::size_t rasterisedCount() const { return rasterised_; }

  private:
    AtlasGlyph store(std::uint64_t key, const GlyphBitmap& bitmap, int rasterSize, bool replacement);
    AtlasPage& OpenPage();

    AtlasSettings settings_;
    int maxRasterSize_;
    // Pages are held by pointer so references handed to the renderer survive new pages.
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::size_t rasterised_ = 0;
};

}  // namespace engine
