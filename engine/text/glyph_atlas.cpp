/*
 * Turns a character and a requested size into a placement on an atlas page, rasterising only on a
 * cache miss. A request first settles on a font or the replacement box, then rounds the size, then
 * looks up a key made of font id, raster size and codepoint. On a miss, store finds room on a
 * page, opening a new one if needed, copies the coverage there and caches the result. Pages and
 * cache entries are only added, so a returned page index stays valid for the atlas's life.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Font id 0 is never given to a Font, so it names the replacement box.
constexpr std::uint32_t kReplacementFontId = 0;

// Codepoints take 21 bits and raster sizes fewer than 11, so a key packs into 64 bits.
std::uint64_t glyphKey(std::uint32_t fontId, int rasterSize, char32_t codepoint) {
    // The raster size starts at bit 21 and the font id at bit 32, so the fields cannot overlap
    // while the size stays below 2048. Font 1, size 36 and 'A' give 1 << 32 | 36 << 21 | 65.
    return (static_cast<std::uint64_t>(fontId) << 32) | (static_cast<std::uint64_t>(rasterSize) << 21) |
           (static_cast<std::uint64_t>(codepoint) & 0x1FFFFF);
}

// At raster size 36 the box is 18 wide and 25 high, starts 2 right of the pen and has a stroke of
// 3. The minimums of 3 by 4 leave a hole in the middle even at size 1, where the stroke is 1.
GlyphBitmap drawReplacementBox(int rasterSize) {
    GlyphBitmap box;
    box.width = std::max(3, static_cast<int>(std::lround(0.5 * rasterSize)));
    box.height = std::max(4, static_cast<int>(std::lround(0.7 * rasterSize)));
    box.bearingX = static_cast<int>(std::lround(0.05 * rasterSize));
    box.bearingY = box.height;
    const int stroke = std::max(1, static_cast<int>(std::lround(rasterSize / 14.0)));
    box.coverage.assign(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height), 0);
    for (int y = 0; y < box.height; ++y) {
        for (int x = 0; x < box.width; ++x) {
            const bool edge = x < stroke || y < stroke || x >= box.width - stroke || y >= box.height - stroke;
            if (edge) {
                box.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(box.width) +
                             static_cast<std::size_t>(x)] = 255;
            }
        }
    }
    return box;
}

}  // namespace

GlyphAtlas::GlyphAtlas(AtlasSettings settings) : settings_(settings) {
    if (settings_.pageSize < 16 || settings_.padding < 0 || settings_.maxRasterSize < 1) {
        throw std::invalid_argument(
            "glyph atlas needs pages of at least 16 texels and a positive raster size");
    }
    // The page is at least 16 here, so the upper bound is at least 4 and the clamp range is valid.
    maxRasterSize_ = std::clamp(settings_.maxRasterSize, 1, settings_.pageSize / 4);
    // Takes effect for pages of 4096 texels or more and keeps the size within its bits of the key.
    maxRasterSize_ = std::min(maxRasterSize_, 1023);
}

int GlyphAtlas::rasterSizeFor(float pixelSize) const {
    if (!(pixelSize >= 1.f)) {  // also catches NaN
        return 1;
    }
    const float clamped = std::min(pixelSize, static_cast<float>(maxRasterSize_));
    int size = static_cast<int>(std::lround(clamped));
    // 70 becomes 72 (steps of 4) and 150 becomes 152 (steps of 8), so nearby sizes share one
    // bitmap.
    if (size > 128) {
        size = static_cast<int>(std::lround(clamped / 8.f)) * 8;
    } else if (size > 64) {
        size = static_cast<int>(std::lround(clamped / 4.f)) * 4;
    }
    // Rounding to a step can pass the limit: with a limit of 252, 252 rounds to 256 and is brought
    // back.
    return std::clamp(size, 1, maxRasterSize_);
}

AtlasGlyph GlyphAtlas::glyph(const FontStack& fonts, char32_t codepoint, float pixelSize) {
    const Font* font = fonts.fontFor(codepoint);
    return font != nullptr ? glyph(*font, codepoint, pixelSize) : replacementGlyph(pixelSize);
}

AtlasGlyph GlyphAtlas::glyph(const Font& font, char32_t codepoint, float pixelSize) {
    if (!font.hasGlyph(codepoint)) {
        return replacementGlyph(pixelSize);
    }
    const int rasterSize = rasterSizeFor(pixelSize);
    const std::uint64_t key = glyphKey(font.id(), rasterSize, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    return store(key, font.Rasterise(codepoint, rasterSize), rasterSize, false);
}

AtlasGlyph GlyphAtlas::replacementGlyph(float pixelSize) {
    const int rasterSize = rasterSizeFor(pixelSize);
    // Codepoint 0 stands for any missing character, so one box per raster size serves them all.
    const std::uint64_t key = glyphKey(kReplacementFontId, rasterSize, 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    return store(key, drawReplacementBox(rasterSize), rasterSize, true);
}

AtlasGlyph GlyphAtlas::store(std::uint64_t key, const GlyphBitmap& bitmap, int rasterSize, bool replacement) {
    ++rasterised_;
    AtlasGlyph placed;
    placed.rasterSize = rasterSize;
    placed.replacement = replacement;
    placed.bearing = glm::vec2(static_cast<float>(bitmap.bearingX), static_cast<float>(bitmap.bearingY));

    if (bitmap.width > 0 && bitmap.height > 0) {
        // Older pages may still have gaps for small glyphs; try the newest first.
        std::optional<glm::ivec2> at;
        // Counts down to the page that took the glyph, so it names that page when the loop ends
        // with a position.
        std::size_t pageIndex = pages_.size();
        while (!at && pageIndex > 0) {
            --pageIndex;
            at = pages_[pageIndex]->Allocate(bitmap.width, bitmap.height);
        }
        if (!at) {
            OpenPage();
            pageIndex = pages_.size() - 1;
            at = pages_[pageIndex]->Allocate(bitmap.width, bitmap.height);
        }
        // A glyph that does not fit even an empty page (only possible with unusual
        // settings) is kept blank rather than failing the text that uses it.
        if (at) {
            AtlasPage& page = *pages_[pageIndex];
            page.write(*at, bitmap.width, bitmap.height, bitmap.coverage.data());
            placed.page = static_cast<int>(pageIndex);
            placed.rect = PixelRect{at->x, at->y, bitmap.width, bitmap.height};
            const glm::vec2 pageSize(static_cast<float>(page.width()), static_cast<float>(page.height()));
            placed.uvMin = glm::vec2(static_cast<float>(at->x), static_cast<float>(at->y)) / pageSize;
            placed.uvMax = glm::vec2(static_cast<float>(at->x + bitmap.width),
                                     static_cast<float>(at->y + bitmap.height)) /
                           pageSize;
        }
    }
    // Blank glyphs are cached too, so a space is not rasterised again on each request.
    glyphs_.emplace(key, placed);
    return placed;
}

AtlasPage& GlyphAtlas::OpenPage() {
    pages_.push_back(std::make_unique<AtlasPage>(settings_.pageSize, settings_.pageSize, settings_.padding));
    return *pages_.back();
}

}  // namespace engine
