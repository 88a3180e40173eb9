/*
 * Checks that fonts load, measure and rasterise sensibly, and that the library finds them by name,
 * using the game's own packaged fonts. The fonts are shared with the other text tests through
 * gameFonts(), so nothing here may change them. Expected values are mostly ranges, ratios between
 * sizes and comparisons between glyphs, since exact pixel values depend on the font files. Failure
 * cases build their own files in a temporary folder, or a library of their own.
 */
#include "engine/text/font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/text/font_library.h"
#include "tests/engine/text/test_fonts.h"

namespace engine {
namespace {

using testing::gameFonts;
using ::testing::HasSubstr;

TEST(Font, MetricsAreSaneAndScaleLinearly) {
    for (const std::string& name : gameFonts().names()) {
        SCOPED_TRACE(name);
        const Font& font = gameFonts().get(name);
        const FontMetrics m = font.metrics(40.f);
        EXPECT_GT(m.ascender, 20.f);
        EXPECT_LT(m.ascender, 60.f);
        EXPECT_LT(m.descender, 0.f);
        // The descender is negative, so subtracting it adds the depth below the baseline. The
        // small slack covers float rounding when a font has no line gap and both sides are equal.
        EXPECT_GE(m.lineHeight + 1e-3f, m.ascender - m.descender);
        EXPECT_LT(m.lineHeight, 80.f);

        const FontMetrics twice = font.metrics(80.f);
        EXPECT_FLOAT_EQ(twice.ascender, 2.f * m.ascender);
        EXPECT_FLOAT_EQ(twice.descender, 2.f * m.descender);
        EXPECT_FLOAT_EQ(twice.lineHeight, 2.f * m.lineHeight);
    }
}

TEST(Font, AdvancesAndKerning) {
    const Font& text = gameFonts().get(FontLibrary::kRegular);
    EXPECT_GT(text.advance(U'W', 36.f), text.advance(U'i', 36.f));
    EXPECT_GT(text.advance(U'i', 36.f), 0.f);
    EXPECT_FLOAT_EQ(text.advance(U'A', 72.f), 2.f * text.advance(U'A', 36.f));
    EXPECT_FLOAT_EQ(text.advance(U'\u00E9', 36.f), text.advance(U'e', 36.f));
    // A character the font lacks advances by exactly zero, not by the width of a placeholder.
    EXPECT_EQ(text.advance(U'\uF005', 36.f), 0.f);

    // The packaged fonts carry no 'kern' table, so every pair reads as zero.
    EXPECT_FALSE(text.hasKerning());
    EXPECT_EQ(text.kerning(U'A', U'V', 36.f), 0.f);
}

TEST(Font, KnowsWhichCharactersItHas) {
    const Font& text = gameFonts().get(FontLibrary::kRegular);
    const Font& icons = gameFonts().get(FontLibrary::kIcons);
    for (char32_t c : {U'A', U'z', U'0', U'\u00E9', U'\u20AC', U'\u2026'}) {
        EXPECT_TRUE(text.hasGlyph(c)) << static_cast<int>(c);
        EXPECT_FALSE(icons.hasGlyph(c)) << static_cast<int>(c);
    }
    for (char32_t c : {U'\uF005', U'\uF013', U'\uF023', U'\uF084'}) {
        EXPECT_TRUE(icons.hasGlyph(c)) << static_cast<int>(c);
        EXPECT_FALSE(text.hasGlyph(c)) << static_cast<int>(c);
    }
    // The atlas tests depend on this gap: they ask for U+FFFD to force the drawn replacement box.
    EXPECT_FALSE(text.hasGlyph(U'\uFFFD'));
}

TEST(Font, RasterisesCoverageOnTheBaseline) {
    const Font& text = gameFonts().get(FontLibrary::kRegular);
    const GlyphBitmap a = text.Rasterise(U'A', 32);
    ASSERT_GT(a.width, 0);
    // One coverage value per pixel, with no padding between rows. Together with the width check,
    // stopping here keeps max_element below from being dereferenced on an empty vector.
    ASSERT_EQ(a.coverage.size(), static_cast<std::size_t>(a.width * a.height));
    EXPECT_GT(a.height, 16);
    EXPECT_LE(a.bearingY, static_cast<int>(text.metrics(32.f).ascender) + 1);
    EXPECT_EQ(a.bearingY, a.height);  // a capital sits on the baseline
    EXPECT_EQ(*std::max_element(a.coverage.begin(), a.coverage.end()), 255);

    const GlyphBitmap big = text.Rasterise(U'A', 64);
    // Heights are whole pixels at both sizes, so doubling is only approximate: if the letter is 23
    // rows high at 32, then 44 to 48 rows pass at 64.
    EXPECT_NEAR(big.height, 2 * a.height, 2);

    const GlyphBitmap g = text.Rasterise(U'g', 32);
    EXPECT_GT(g.height, g.bearingY);  // a descender hangs below the baseline

    // Blank and missing characters both give an empty bitmap rather than an error, so width 0
    // alone does not tell them apart; hasGlyph does.
    EXPECT_EQ(text.Rasterise(U' ', 32).width, 0);
    EXPECT_EQ(text.Rasterise(U'\uF005', 32).width, 0);
    EXPECT_GT(gameFonts().get(FontLibrary::kIcons).Rasterise(U'\uF005', 32).width, 0);
}

TEST(Font, BadFilesFailWithTheirName) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zorvan_font_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path garbage = dir / "garbage.ttf";
    const std::filesystem::path empty = dir / "empty.ttf";
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete on disk before a Font opens them. Opening alone is enough to create the empty
        // one.
        std::ofstream(garbage, std::ios::binary) << "this is not a font at all, just some bytes";
        std::ofstream(empty, std::ios::binary).flush();
    }
    for (const std::filesystem::path& path : {dir / "missing.ttf", garbage, empty, dir}) {
        SCOPED_TRACE(path.string());
        try {
            // Four kinds of bad path must end in the same error type: absent, unparsable, zero
            // bytes long, and a folder. Another exception type would escape the catch and fail the
            // test.
            Font font(path);
            ADD_FAILURE() << "no error";
        } catch (const FontError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path.string()));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(FontLibrary, KnowsTheGameFontsByName) {
    EXPECT_THAT(gameFonts().names(), ::testing::UnorderedElementsAre("Comfortaa", "Comfortaa-Bold", "Icons"));
    EXPECT_EQ(gameFonts().get("Comfortaa-Bold").styleName(), "Bold");
    EXPECT_EQ(gameFonts().find("Arial"), nullptr);
    try {
        gameFonts().get("Arial");
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), HasSubstr("'Arial'"));
        EXPECT_THAT(e.what(), HasSubstr("Comfortaa-Bold"));
    }

    const FontStack stack = gameFonts().withIcons("Comfortaa");
    // The stack points at the library's own Font objects, so it must not outlive the library.
    EXPECT_EQ(stack.primary, &gameFonts().get("Comfortaa"));
    EXPECT_EQ(stack.fallback, &gameFonts().get("Icons"));
}

TEST(FontLibrary, RejectsDuplicatesAndMissingFolders) {
    FontLibrary library;
    library.add("Text", "assets/fonts/Comfortaa-Regular.ttf");
    // The name alone decides what is a duplicate; a different file under the same name is still
    // refused.
    EXPECT_THROW(library.add("Text", "assets/fonts/Comfortaa-Bold.ttf"), std::invalid_argument);
    // This library was given no icon font, which leaves the fallback null instead of throwing.
    EXPECT_EQ(library.withIcons("Text").fallback, nullptr);
    try {
        FontLibrary::LoadGameFonts("no/such/folder");
        ADD_FAILURE() << "no error";
    } catch (const FontError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Comfortaa-Regular.ttf"));
    }
}

}  // namespace
}  // namespace engine
