/*
 * Checks how a string, a rectangle and a style become lines, coloured glyph quads and a measured
 * extent. The fixture holds an atlas, a layout and a style; a test edits the style, calls run(),
 * and compares the result with font metrics or with widths measured unwrapped, so few pixel sizes
 * are fixed in advance. Positions start at the rectangle's top left, with y growing downwards.
 * gtest builds a new fixture for each test, but within one test style edits stay in force for
 * later runs, so the order of steps matters.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "engine/text/glyph_atlas.h"
#include "tests/engine/text/test_fonts.h"

namespace engine {
namespace {

using testing::gameFonts;

// Starts inverted, with min at 1e9 and max at -1e9, so the first quad replaces both corners.
// Without quads it stays inverted.
struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

Bounds inkBounds(const std::vector<GlyphQuad>& quads) {
    Bounds b;
    for (const GlyphQuad& q : quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

class TextLayoutTest : public ::testing::Test {
  protected:
    TextLayoutTest() {
        // The style only points at fonts, which belong to the shared static library and so outlive
        // the fixture.
        style.fonts = gameFonts().withIcons(FontLibrary::kRegular);
        style.fontSize = 40.f;
    }

    TextLayoutResult run(std::string_view text, glm::vec2 box) {
        return layout.layout(atlas, text, box, style);
    }
    // Gives the natural width at the style's current font size. It edits a copy, so the test's own
    // style is untouched, and with wrapping and best fit off the zero-sized rectangle does not
    // constrain the result.
    float unwrappedWidth(std::string_view text) {
        TextStyle s = style;
        s.wordWrap = false;
        s.bestFit = false;
        return layout.Measure(text, {0.f, 0.f}, s).preferredSize.x;
    }
    const FontMetrics metrics() const { return style.fonts.primary->metrics(style.fontSize); }

    GlyphAtlas atlas;
    TextLayout layout;
    TextStyle style;
};

TEST_F(TextLayoutTest, AlignsInTheRectangle) {
    const glm::vec2 box{600.f, 300.f};
    const float width = unwrappedWidth("Hello");
    const FontMetrics m = metrics();
    // One line is as tall as ascender minus the negative descender; line height and its gap count
    // only between lines.
    const float height = m.ascender - m.descender;
    // Each offset is the free space times 0, one half or 1. If the word were 90 wide, the line
    // would start at 0, at (600 - 90) / 2 = 255, or at 510.
    const struct {
        HorizontalAlign h;
        VerticalAlign v;
        float lineX;
        float blockTop;
    } cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0.f, 0.f},
        {HorizontalAlign::Center, VerticalAlign::Top, (600.f - width) / 2, 0.f},
        {HorizontalAlign::Right, VerticalAlign::Top, 600.f - width, 0.f},
        {HorizontalAlign::Left, VerticalAlign::Middle, 0.f, (300.f - height) / 2},
        {HorizontalAlign::Center, VerticalAlign::Middle, (600.f - width) / 2, (300.f - height) / 2},
        {HorizontalAlign::Right, VerticalAlign::Middle, 600.f - width, (300.f - height) / 2},
        {HorizontalAlign::Left, VerticalAlign::Bottom, 0.f, 300.f - height},
        {HorizontalAlign::Center, VerticalAlign::Bottom, (600.f - width) / 2, 300.f - height},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 600.f - width, 300.f - height},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << static_cast<int>(c.h) << " v " << static_cast<int>(c.v));
        style.horizontalAlign = c.h;
        style.verticalAlign = c.v;
        const TextLayoutResult r = run("Hello", box);
        ASSERT_EQ(r.lines.size(), 1u);
        ASSERT_EQ(r.quads.size(), 5u);
        EXPECT_NEAR(r.lines[0].x, c.lineX, 0.01f);
        // Half a pixel of tolerance leaves room for a baseline rounded to a whole pixel, while x
        // has to match closely.
        EXPECT_NEAR(r.lines[0].baseline, c.blockTop + m.ascender, 0.5f);
        EXPECT_NEAR(r.extent.size.x, width, 0.01f);
        EXPECT_NEAR(r.extent.size.y, height, 0.01f);

        // The ink stays inside the rectangle, near the side it is aligned to.
        const Bounds ink = inkBounds(r.quads);
        EXPECT_GE(ink.min.x, 0.f);
        EXPECT_LE(ink.max.x, box.x);
        EXPECT_GE(ink.min.y, 0.f);
        EXPECT_LE(ink.max.y, box.y);
        // Ink does not start exactly at the pen position, because a glyph has space at its sides;
        // 6 pixels allow for that. The top check expects the ink to begin about 30 pixels above
        // the baseline at size 40, give or take 8.
        EXPECT_NEAR(ink.min.x, c.lineX, 6.f);
        EXPECT_NEAR(ink.max.x, c.lineX + width, 6.f);
        EXPECT_NEAR(ink.min.y, c.blockTop + m.ascender - 0.75f * style.fontSize, 0.2f * style.fontSize);
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const float twoWords = unwrappedWidth("aaaa bbbb");
    // The extra pixel admits two words but not a third, so five words fall into lines of two, two
    // and one. Spaces make no quads, hence 8, 8 and 4.
    const TextLayoutResult r = run("aaaa bbbb cccc dddd eeee", {twoWords + 1.f, 1000.f});
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].quadCount, 8u);
    EXPECT_EQ(r.lines[1].quadCount, 8u);
    EXPECT_EQ(r.lines[2].quadCount, 4u);
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, twoWords + 1.f);
    }
    // The preferred width describes the unwrapped text, whatever the rectangle did to it.
    EXPECT_NEAR(r.extent.preferredSize.x, unwrappedWidth("aaaa bbbb cccc dddd eeee"), 0.01f);

    // A rectangle exactly as wide as the text's own measure keeps it on one line.
    const float all = unwrappedWidth("aaaa bbbb cccc");
    EXPECT_EQ(run("aaaa bbbb cccc", {all, 1000.f}).lines.size(), 1u);

    // Trailing spaces hang past the edge instead of wrapping onto an empty line.
    const TextLayoutResult spaces = run("aaaa bbbb      ", {twoWords + 1.f, 1000.f});
    EXPECT_EQ(spaces.lines.size(), 1u);
    EXPECT_NEAR(spaces.lines[0].width, twoWords, 0.01f);
}

TEST_F(TextLayoutTest, BreaksAWordLongerThanTheLine) {
    const float width = unwrappedWidth("aaaaa");
    // The font has no kerning, so widths simply add up: five letters fit per line and 20 letters
    // make 4 lines, with no letter lost at a break.
    const TextLayoutResult r = run("aaaaaaaaaaaaaaaaaaaa", {width + 1.f, 1000.f});
    EXPECT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.quads.size(), 20u);
    for (const TextLine& line : r.lines) {
        EXPECT_LE(line.width, width + 1.f);
    }

    style.wordWrap = false;
    const TextLayoutResult unwrapped = run("aaaa bbbb cccc dddd eeee", {100.f, 1000.f});
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    EXPECT_GT(inkBounds(unwrapped.quads).max.x, 100.f);
    // Running past the edge is not truncation; the flag is about characters that were dropped, and
    // the style's default overflow mode drops none here.
    EXPECT_FALSE(unwrapped.extent.truncated);
}

TEST_F(TextLayoutTest, ExplicitNewlinesAndLineSpacing) {
    const FontMetrics m = metrics();
    for (float spacing : {1.f, 1.5f}) {
        style.lineSpacing = spacing;
        const TextLayoutResult r = run("ab\ncd\r\nef", {600.f, 600.f});
        ASSERT_EQ(r.lines.size(), 3u);
        EXPECT_EQ(r.quads.size(), 6u);  // '\r' draws nothing
        // The tolerance of one pixel covers two baselines that may each be rounded by up to half a
        // pixel.
        EXPECT_NEAR(r.lines[1].baseline - r.lines[0].baseline, m.lineHeight * spacing, 1.f);
        // Three lines have two steps between them plus the height of one line, not three line
        // heights. Spacing therefore stretches the steps and leaves the last line as it is.
        EXPECT_NEAR(r.extent.size.y, 2.f * m.lineHeight * spacing + m.ascender - m.descender, 0.01f);
    }
    // A newline always opens another line, even an empty one at the end, so n newlines give n + 1
    // lines. The empty string is the exception, with no lines at all.
    EXPECT_EQ(run("a\n", {600.f, 600.f}).lines.size(), 2u);
    EXPECT_EQ(run("\n\n", {600.f, 600.f}).lines.size(), 3u);

    const TextLayoutResult empty = run("", {600.f, 600.f});
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.quads.empty());
    EXPECT_EQ(empty.extent.size, glm::vec2(0.f));
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    style.bestFit = true;
    style.bestFitMinSize = 10.f;
    style.bestFitMaxSize = 72.f;
    style.wordWrap = false;
    const glm::vec2 box{300.f, 100.f};

    const TextLayoutResult shrunk = run("Congratulations!", box);
    const float size = shrunk.extent.fontSize;
    EXPECT_LT(size, 72.f);
    EXPECT_GT(size, 10.f);
    // Best fit settles on whole sizes, which is what makes the next candidate exactly one larger.
    EXPECT_EQ(size, std::floor(size));
    EXPECT_LE(shrunk.extent.size.x, box.x);
    EXPECT_LE(shrunk.extent.size.y, box.y);
    // One pixel larger no longer fits.
    style.bestFit = false;
    // Best fit must be off here, or the measurement would search for a fitting size again instead
    // of using this one.
    style.fontSize = size + 1.f;
    EXPECT_GT(layout.Measure("Congratulations!", box, style).size.x, box.x);
    style.bestFit = true;

    EXPECT_EQ(run("Go", box).extent.fontSize, 72.f);

    // With wrapping, best fit prefers a smaller size to breaking a word in two.
    style.wordWrap = true;
    // The rectangle is tall enough for a larger, broken word, so a single line shows that the size
    // was reduced to keep the word whole.
    const TextLayoutResult wrapped = run("Unbelievable", {200.f, 400.f});
    EXPECT_EQ(wrapped.lines.size(), 1u);
    EXPECT_LE(wrapped.extent.size.x, 200.f);

    // Nothing fits: the minimum size, then the overflow mode.
    style.overflow = TextOverflow::Truncate;
    const TextLayoutResult tooMuch = run(std::string(400, 'x'), {50.f, 30.f});
    EXPECT_EQ(tooMuch.extent.fontSize, 10.f);
    EXPECT_TRUE(tooMuch.extent.truncated);
    EXPECT_LE(inkBounds(tooMuch.quads).max.y, 30.f);
}

TEST_F(TextLayoutTest, TruncateDropsWhatDoesNotFit) {
    const FontMetrics m = metrics();
    const std::string tenLines = "l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10";
    // Room for three whole lines and most of a fourth.
    const float height = 3.f * m.lineHeight + (m.ascender - m.descender) - 5.f;
    const glm::vec2 box{600.f, height};

    style.overflow = TextOverflow::Truncate;
    const TextLayoutResult cut = run(tenLines, box);
    EXPECT_EQ(cut.lines.size(), 3u);
    EXPECT_EQ(cut.extent.lineCount, 3u);
    EXPECT_TRUE(cut.extent.truncated);
    EXPECT_LE(inkBounds(cut.quads).max.y, box.y);
    // The preferred height still counts the dropped lines, so it tells how much room the full text
    // needs.
    EXPECT_GT(cut.extent.preferredSize.y, box.y);

    style.overflow = TextOverflow::Overflow;
    const TextLayoutResult all = run(tenLines, box);
    EXPECT_EQ(all.lines.size(), 10u);
    EXPECT_FALSE(all.extent.truncated);
    EXPECT_GT(inkBounds(all.quads).max.y, box.y);

    // Without wrapping, characters past the right edge go too.
    style.overflow = TextOverflow::Truncate;
    style.wordWrap = false;
    const TextLayoutResult clipped =
        run("aaaa bbbb cccc dddd\nxy", {unwrappedWidth("aaaa bbbb") + 1.f, 200.f});
    ASSERT_EQ(clipped.lines.size(), 2u);
    // The cut applies to each line by itself: the first keeps the 8 letters of two words, and the
    // short second line keeps both of its own.
    EXPECT_EQ(clipped.lines[0].quadCount, 8u);
    EXPECT_EQ(clipped.lines[1].quadCount, 2u);
    EXPECT_TRUE(clipped.extent.truncated);
}

TEST_F(TextLayoutTest, IconsComeFromTheFallbackFont) {
    const Font& icons = gameFonts().get(FontLibrary::kIcons);
    const std::u32string codepoints = U"\uF005\uF013\uF023\uF084";
    const TextLayoutResult r = run("\uF005\uF013\uF023\uF084", {600.f, 100.f});
    ASSERT_EQ(r.quads.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The same font, character and size reach the cached glyph the layout used, so an equal
        // uvMin identifies which font drew the quad.
        const AtlasGlyph g = atlas.glyph(icons, codepoints[i], style.fontSize);
        EXPECT_FALSE(g.replacement);
        EXPECT_EQ(r.quads[i].uvMin, g.uvMin);
    }
    // The line width has to come from the fallback font's advances, since the text font reports
    // zero for these characters.
    EXPECT_NEAR(r.lines[0].width,
                0.f + icons.advance(U'\uF005', 40.f) + icons.advance(U'\uF013', 40.f) +
                    icons.advance(U'\uF023', 40.f) + icons.advance(U'\uF084', 40.f),
                0.01f);

    // The same text without a fallback draws replacement boxes, never nothing.
    style.fonts.fallback = nullptr;
    const TextLayoutResult boxes = run("\uF005\uF013 3", {600.f, 100.f});
    ASSERT_EQ(boxes.quads.size(), 3u);
    // There is one box per size, shared by all characters that lack a glyph, so the first two
    // quads have equal texture coordinates. The space adds no quad and the digit is drawn
    // normally.
    const AtlasGlyph box = atlas.replacementGlyph(style.fontSize);
    EXPECT_EQ(boxes.quads[0].uvMin, box.uvMin);
    EXPECT_EQ(boxes.quads[1].uvMin, box.uvMin);
    EXPECT_NE(boxes.quads[2].uvMin, box.uvMin);
}

TEST_F(TextLayoutTest, InvalidUtf8DrawsReplacementBoxes) {
    // A, a bad lead byte, an overlong lead, B, and a sequence cut off by the end.
    const TextLayoutResult r = run("A\xFF\xC0\x42\xE2\x82", {600.f, 100.f});
    ASSERT_EQ(r.quads.size(), 5u);
    const AtlasGlyph box = atlas.replacementGlyph(style.fontSize);
    const int boxes = static_cast<int>(std::count_if(
        r.quads.begin(), r.quads.end(), [&](const GlyphQuad& q) { return q.uvMin == box.uvMin; }));
    EXPECT_EQ(boxes, 3);
}

TEST_F(TextLayoutTest, ColourTagsAndLiteralMarkup) {
    style.richText = true;
    style.color = glm::vec4(1.f, 1.f, 1.f, 0.5f);
    // Colours nest like a stack, so the first closing tag returns to red and the second to the
    // style's white. A tag replaces only red, green and blue; the alpha of 0.5 stays the style's.
    // Tag names and hex digits work in either case.
    const TextLayoutResult r = run("a<color=#FF0000>b<COLOR=#00ff00>c</color>d</color>e", {600.f, 100.f});
    ASSERT_EQ(r.quads.size(), 5u);
    const glm::vec4 white{1.f, 1.f, 1.f, 0.5f};
    const glm::vec4 red{1.f, 0.f, 0.f, 0.5f};
    const glm::vec4 green{0.f, 1.f, 0.f, 0.5f};
    EXPECT_EQ(r.quads[0].color, white);
    EXPECT_EQ(r.quads[1].color, red);
    EXPECT_EQ(r.quads[2].color, green);
    EXPECT_EQ(r.quads[3].color, red);
    EXPECT_EQ(r.quads[4].color, white);

    // A rejected tag is drawn as ordinary text, one quad per character: the 15 characters of the
    // first tag plus x give 16. An accepted tag draws nothing.
    const struct {
        const char* text;
        std::size_t quads;
    } literal[] = {
        {"<color=#GG0000>x", 16},  // not hex
        {"<color=#FF00>x", 14},    // too short
        {"<b>x</b>", 8},           // not a supported tag
        {"</color>x", 9},          // nothing to close
        {"<color=#FF0000>x", 1},   // unclosed: lasts to the end
    };
    for (const auto& c : literal) {
        EXPECT_EQ(run(c.text, {2000.f, 100.f}).quads.size(), c.quads) << c.text;
    }
    style.richText = false;
    EXPECT_EQ(run("<color=#FF0000>x</color>", {2000.f, 100.f}).quads.size(), 24u);
}

TEST_F(TextLayoutTest, MeasureAgreesWithLayoutAndBadStylesAreCaught) {
    style.bestFit = true;
    // Measure takes no atlas, so text can be sized without adding glyphs to one. The exact
    // comparisons require both routes to arrive at the same numbers.
    const TextExtent measured = layout.Measure("Level 12 complete", {200.f, 90.f}, style);
    const TextExtent laidOut = run("Level 12 complete", {200.f, 90.f}).extent;
    EXPECT_EQ(measured.fontSize, laidOut.fontSize);
    EXPECT_EQ(measured.size, laidOut.size);
    EXPECT_EQ(measured.lineCount, laidOut.lineCount);

    style.bestFit = false;
    style.fontSize = 0.f;
    EXPECT_TRUE(run("abc", {200.f, 90.f}).quads.empty());
    style.fonts = FontStack{};
    // The font size is still 0 here, yet this throws where the previous run came back empty, so a
    // missing primary font is reported before the size matters.
    EXPECT_THROW(run("abc", {200.f, 90.f}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
