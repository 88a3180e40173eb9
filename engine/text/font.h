// A scalable font file loaded with FreeType: metrics at any pixel size and glyph
// bitmaps on request.
//
// Layout metrics (ascender, descender, line height, advances, kerning) are the font's
// design units scaled linearly, so they are exact at fractional sizes, and a text can
// be re-measured at many sizes (best fit) without touching FreeType. The `...Em`
// forms give the same values per pixel of size; multiply by the size to get pixels.
// Glyphs are rasterised with light hinting, which only snaps vertically and so keeps
// the shapes consistent with those unhinted advances.
//
//   engine::Font font("assets/fonts/Comfortaa-Regular.ttf");
//   engine::FontMetrics m = font.metrics(36.f);   // m.ascender > 0 > m.descender
//   float w = font.advance(U'A', 36.f) + font.kerning(U'A', U'V', 36.f);
//
// A Font caches per-character data and FreeType's current size: it is not
// thread-safe, like the rest of the engine's main-thread code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A font file that is missing or that FreeType cannot use. The message names the file.
class FontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Vertical metrics in pixels. y grows upwards from the baseline here: the ascender is
// positive and the descender negative, as typographers and FreeType write them.
struct FontMetrics {
    float ascender = 0.f;
    float descender = 0.f;
    float lineHeight = 0.f;  // baseline-to-baseline distance: ascender - descender + line gap
};

// One rasterised glyph: a coverage bitmap (0 = empty, 255 = fully covered) placed
// relative to the pen position on the baseline.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;                    // from the pen position right to the bitmap's left column
    int bearingY = 0;                    // from the baseline up to the bitmap's top row
    std::vector<std::uint8_t> coverage;  // width * height bytes, top row first
};

class Font {
  public:
    // Reads and opens the file. Throws FontError naming the file when it is missing,
    // unreadable, not a font, not scalable or without a Unicode character map.
    explicit Font(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& path() const;
    const std::string& familyName() const;
    const std::string& styleName() const;
    // Distinct for every Font created in the process and never 0, so caches can key
    // glyphs by font without keeping pointers to it.
    std::uint32_t id() const { return id_; }

    bool hasGlyph(char32_t codepoint) const;
    bool hasKerning() const;

    FontMetrics metrics(float pixelSize) const;
    FontMetrics metricsEm() const;

    // Horizontal pen advance of `codepoint`; 0 for characters the font lacks.
    float advance(char32_t codepoint, float pixelSize) const { return advanceEm(codepoint) * pixelSize; }
    float advanceEm(char32_t codepoint) const;

    // Adjustment added to the advance of `left` when `right` follows it (usually
    // negative). Comes from the font's 'kern' table; 0 when it has none.
    float kerning(char32_t left, char32_t right, float pixelSize) const {
        return kerningEm(left, right) * pixelSize;
    }
    float kerningEm(char32_t left, char32_t right) const;

    // The glyph's coverage bitmap at a whole pixel size (clamped to at least 1). A
    // character the font lacks, or one FreeType fails to render, gives an empty bitmap;
    // so does a blank glyph such as the space.
    GlyphBitmap Rasterise(char32_t codepoint, int pixelSize) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint32_t id_;
};

}  // namespace engine
