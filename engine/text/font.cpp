/*
 * Loads one font file through FreeType and answers for its characters: glyph presence, advances,
 * kerning, line metrics and grey bitmaps. The constructor reads the file into memory, opens a face
 * on those bytes and fills a table for ASCII; other characters are looked up on first use and
 * remembered. Measurements are kept in em units, so they hold for any pixel size. Only Rasterise
 * sets a pixel size on the face. Problems while loading throw FontError, while later queries
 * answer with zero or an empty bitmap.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>

namespace engine {

namespace {

// FreeType is built without its error strings on Debian; this builds the table from
// the error list the header provides for exactly that purpose.
const char* freetypeErrorText(FT_Error error) {
#undef FTERRORS_H_
// With these macros defined, including the error header again expands its list into a switch with
// one case per error code. A code that is not in the list falls through to the final return.
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "unknown FreeType error";
}

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::vector<std::uint8_t> readFontFile(const std::filesystem::path& path) {
    // With an error_code the check does not throw when the path cannot be examined; it returns
    // false, and the caller gets a FontError like any other.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        throw FontError("font file " + quoted(path) + " not found");
    }
    if (std::filesystem::is_directory(path, ec)) {
        throw FontError("font file " + quoted(path) + " is a directory");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw FontError("cannot open font file " + quoted(path) + ": " + std::strerror(errno));
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw FontError("cannot read font file " + quoted(path));
    }
    if (bytes.empty()) {
        throw FontError("font file " + quoted(path) + " is empty");
    }
    return bytes;
}

// Atomic, so fonts created on different threads still get different ids.
std::atomic<std::uint32_t> nextFontId{1};

// Index 0 is FreeType's missing glyph and means the font lacks the character; its advance then
// stays 0.
struct CharInfo {
    FT_UInt index = 0;
    float advanceEm = 0.f;
};

}  // namespace

// Owns the FreeType objects and the character tables. The destructor body runs before the members
// are destroyed, so the bytes outlive the face that reads them. The face goes before the library,
// because FT_Done_FreeType also discards the faces still open in it.
struct Font::Impl {
    std::filesystem::path path;
    std::string family;
    std::string style;
    // FreeType reads memory faces in place, so the bytes live as long as the face.
    std::vector<std::uint8_t> bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    float unitsToEm = 0.f;
    int currentPixelSize = 0;
    std::array<CharInfo, 128> ascii{};
    // Filled by info() even from const calls. Characters the font lacks are stored too, so they
    // are not looked up again.
    mutable std::unordered_map<char32_t, CharInfo> others;

    ~Impl() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }

    // Needs the Unicode character map selected and unitsToEm set. FT_LOAD_NO_SCALE gives the
    // advance in font units: 1024 units in a font with 2048 units per em become 0.5 em.
    CharInfo lookUp(char32_t codepoint) const {
        CharInfo info;
        info.index = FT_Get_Char_Index(face, codepoint);
        if (info.index != 0) {
            FT_Fixed advance = 0;
            if (FT_Get_Advance(face, info.index, FT_LOAD_NO_SCALE, &advance) == 0) {
                info.advanceEm = static_cast<float>(advance) * unitsToEm;
            }
        }
        return info;
    }

    // The returned reference stays valid as the cache grows, since unordered_map does not move its
    // elements when it rehashes.
    const CharInfo& info(char32_t codepoint) const {
        if (codepoint < ascii.size()) {
            return ascii[codepoint];
        }
        auto it = others.find(codepoint);
        if (it == others.end()) {
            it = others.emplace(codepoint, lookUp(codepoint)).first;
        }
        return it->second;
    }
};

// If a step throws, impl_ is already built and its destructor releases whatever was opened. The
// failing calls reset their pointer to null so that nothing is released that was never made.
Font::Font(const std::filesystem::path& path) : impl_(std::make_unique<Impl>()), id_(nextFontId++) {
    Impl& f = *impl_;
    f.path = path;
    f.bytes = readFontFile(path);

    if (FT_Error error = FT_Init_FreeType(&f.library)) {
        f.library = nullptr;
        throw FontError("cannot start FreeType for font file " + quoted(path) + ": " +
                        freetypeErrorText(error));
    }
    // Face index 0 opens the first face when the file is a collection.
    if (FT_Error error =
            FT_New_Memory_Face(f.library, f.bytes.data(), static_cast<FT_Long>(f.bytes.size()), 0, &f.face)) {
        f.face = nullptr;
        throw FontError("font file " + quoted(path) +
                        " is not a font FreeType can read: " + freetypeErrorText(error));
    }
    // Fonts holding only fixed-size bitmaps are refused, and so is a zero units_per_EM, which is a
    // divisor below.
    if (!FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) {
        throw FontError("font file " + quoted(path) + " has no scalable outlines");
    }
    if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) {
        throw FontError("font file " + quoted(path) + " has no Unicode character map");
    }
    // FreeType leaves these names null when the font has none, and a std::string must not be built
    // from null.
    f.family = f.face->family_name != nullptr ? f.face->family_name : "";
    f.style = f.face->style_name != nullptr ? f.face->style_name : "";
    f.unitsToEm = 1.f / static_cast<float>(f.face->units_per_EM);
    // Runs last because lookUp depends on the character map and unitsToEm.
    for (char32_t c = 0; c < f.ascii.size(); ++c) {
        f.ascii[c] = f.lookUp(c);
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

const std::filesystem::path& Font::path() const {
    return impl_->path;
}
const std::string& Font::familyName() const {
    return impl_->family;
}
const std::string& Font::styleName() const {
    return impl_->style;
}

bool Font::hasGlyph(char32_t codepoint) const {
    return impl_->info(codepoint).index != 0;
}

bool Font::hasKerning() const {
    return FT_HAS_KERNING(impl_->face);
}

// The descender is normally negative, so subtracting it adds the depth below the baseline. With
// 1000 units per em, ascender 900, descender -300 and height 1100, the line height is 1.2 em
// rather than 1.1.
FontMetrics Font::metricsEm() const {
    const FT_Face face = impl_->face;
    const float k = impl_->unitsToEm;
    FontMetrics m;
    m.ascender = static_cast<float>(face->ascender) * k;
    m.descender = static_cast<float>(face->descender) * k;
    // Some fonts leave `height` smaller than the ascender-descender span; never let
    // lines overlap because of it.
    m.lineHeight = std::max(static_cast<float>(face->height) * k, m.ascender - m.descender);
    return m;
}

FontMetrics Font::metrics(float pixelSize) const {
    FontMetrics m = metricsEm();
    m.ascender *= pixelSize;
    m.descender *= pixelSize;
    m.lineHeight *= pixelSize;
    return m;
}

float Font::advanceEm(char32_t codepoint) const {
    return impl_->info(codepoint).advanceEm;
}

float Font::kerningEm(char32_t left, char32_t right) const {
    if (!hasKerning()) {
        return 0.f;
    }
    const FT_UInt a = impl_->info(left).index;
    const FT_UInt b = impl_->info(right).index;
    if (a == 0 || b == 0) {
        return 0.f;
    }
    FT_Vector delta{0, 0};
    // Unscaled kerning comes in font units, so the result does not depend on the size Rasterise
    // last set.
    if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_UNSCALED, &delta) != 0) {
        return 0.f;
    }
    return static_cast<float>(delta.x) * impl_->unitsToEm;
}

// Returns an empty bitmap when the font lacks the character, when a FreeType call fails, or when
// there is nothing to draw, as for a space. Although const, it changes the face's size and glyph
// slot.
GlyphBitmap Font::Rasterise(char32_t codepoint, int pixelSize) const {
    GlyphBitmap out;
    Impl& f = *impl_;
    const FT_UInt index = f.info(codepoint).index;
    if (index == 0) {
        return out;
    }
    pixelSize = std::max(pixelSize, 1);
    // The size is remembered only after FreeType accepts it, so a refused size is tried again on
    // the next call.
    if (pixelSize != f.currentPixelSize) {
        if (FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            return out;
        }
        f.currentPixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return out;
    }
    // The slot belongs to the face and is overwritten by the next glyph loaded, so the pixels are
    // copied out.
    const FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        return out;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // Pixel offsets from the pen position on the baseline: right to the bitmap's left edge, and up
    // to its top row.
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // FreeType 2.12 always renders 256 grey levels for FT_PIXEL_MODE_GRAY; a negative
    // pitch means the rows are stored bottom-up.
    for (int row = 0; row < out.height; ++row) {
        // Rows are copied one by one because the pitch may exceed the width, while coverage is
        // tightly packed. With 3 rows and a pitch of -8, the top row is read from offset 16.
        const unsigned char* src = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                     : bitmap.buffer + (out.height - 1 - row) * -bitmap.pitch;
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width),
                    src, static_cast<std::size_t>(out.width));
    }
    return out;
}

}  // namespace engine
