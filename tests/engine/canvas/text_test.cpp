// Texts on the canvas: glyph quads inside the rectangle in screen pixels, colours and
// rich tags, best fit, and their sizes as layout sources.
#include "engine/canvas/text.h"
#include "canvas_fixture.h"
#include "engine/canvas/content_size_fitter.h"
#include "engine/canvas/graphic.h"
#include "engine/core/log.h"

namespace engine::test {
namespace {

// Sets up a canvas whose units are twice the size of a screen pixel, so the tests give boxes and
// font sizes in units but check quads in pixels.
struct TextTest : CanvasFixture {
    RectTransform& root = MakeCanvas("Canvas", 0, true);

    TextTest() {
        ui.UseFonts(GameFonts());
        ui.SetScreenSize({540, 960});  // half a pixel per unit
    }

    Text& Label(Rect box, std::string text) {
        Text& t = Node(root, "Label", box).object().AddComponent<Text>();
        t.SetText(std::move(text));
        return t;
    }

    // Builds a fresh draw list and copies out the quads that belong to g, so the result does not
    // depend on later builds. A graphic that was not drawn gives an empty vector.
    std::vector<CanvasQuad> QuadsOf(const Graphic& g) {
        std::vector<CanvasQuad> out;
        const CanvasDrawList& list = ui.BuildDrawList();
        for (const DrawnGraphic& d : list.graphics) {
            if (d.graphic == &g) {
                out.assign(list.quads.begin() + d.firstQuad, list.quads.begin() + d.firstQuad + d.quadCount);
            }
        }
        return out;
    }
};

TEST_F(TextTest, GlyphsLieInsideTheRectangleOnTheGlyphAtlas) {
    Text& t = Label({100.f, 200.f, 600.f, 300.f}, "Level 12 unlocked");  // 50..350 x 100..250 pixels
    t.SetFontSize(60.f);
    t.SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    const std::vector<CanvasQuad> quads = QuadsOf(t);
    // 5 + 2 + 8 letters and digits; the two spaces produce no quads.
    ASSERT_EQ(quads.size(), 15u) << "one quad per visible character";
    for (const CanvasQuad& q : quads) {
        EXPECT_EQ(q.texture.kind, CanvasTextureKind::Glyphs);
        EXPECT_TRUE(q.texture.alphaMask());
        for (const CanvasVertex& v : q.corners) {
            EXPECT_GE(v.position.x, 50.f);
            EXPECT_LE(v.position.x, 350.f);
            EXPECT_GE(v.position.y, 100.f);
            EXPECT_LE(v.position.y, 250.f);
            EXPECT_EQ(v.color, Color(0.2f, 0.4f, 0.6f, 0.5f));
        }
        // Corner 0 is at the bottom and corner 1 above it. Screen y grows upwards while v grows
        // downwards, hence the opposite comparisons.
        EXPECT_GT(q.corners[1].position.y, q.corners[0].position.y) << "top above bottom";
        EXPECT_LT(q.corners[1].uv.y, q.corners[0].uv.y) << "the atlas's rows run down";
    }
    // Top-left aligned by default: the first glyph starts near the left edge, up top.
    EXPECT_LT(quads.front().corners[0].position.x, 60.f);
    // The box's top is at 250, and a 60 unit font is 30 pixels high, so the first glyph must reach
    // into that first line's height.
    EXPECT_GT(quads.front().corners[1].position.y, 220.f);
    // The resolved size is in canvas units, so it stays 60 and not the 30 pixels drawn.
    EXPECT_EQ(t.resolvedFontSize(), 60.f);
    EXPECT_EQ(t.lineCount(), 1u);
}

TEST_F(TextTest, RichColourTagsSetTheColourButTheTextKeepsTheAlpha) {
    Text& t = Label({0.f, 0.f, 800.f, 200.f}, "a<color=#FF0000>b</color>c");
    t.SetRichText(true);
    t.SetColor(Color(0.f, 0.f, 1.f, 0.5f));
    const std::vector<CanvasQuad> quads = QuadsOf(t);
    // The tags themselves draw nothing, leaving one quad each for a, b and c. The tag's red is
    // opaque, yet b keeps the text's alpha of 0.5.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].corners[0].color, Color(0.f, 0.f, 1.f, 0.5f));
    EXPECT_EQ(quads[1].corners[0].color, Color(1.f, 0.f, 0.f, 0.5f));
    EXPECT_EQ(quads[2].corners[0].color, Color(0.f, 0.f, 1.f, 0.5f));
}

TEST_F(TextTest, BestFitShrinksALongLabelAndCentringMovesIt) {
    Text& t = Label({0.f, 0.f, 400.f, 80.f}, "A label much longer than its box");
    // With wrapping off, the label can fit only by shrinking, not by breaking into lines.
    t.SetWordWrap(false);
    t.SetBestFit(true, 10.f, 72.f);
    t.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    const std::vector<CanvasQuad> quads = QuadsOf(t);
    EXPECT_LT(t.resolvedFontSize(), 40.f);
    EXPECT_GE(t.resolvedFontSize(), 10.f);
    // Start values that the first quad replaces. With no quads at all they would cancel to a
    // centre of 0, which the last check rejects.
    float lo = 1e9f;
    float hi = -1e9f;
    for (const CanvasQuad& q : quads) {
        lo = std::min(lo, q.corners[0].position.x);
        hi = std::max(hi, q.corners[2].position.x);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 200.f);
    EXPECT_NEAR((lo + hi) * 0.5f, 100.f, 4.f) << "centred in the 200-pixel box";
}

TEST_F(TextTest, ATextAsksItsLayoutForItsUnwrappedWidthAndWrappedHeight) {
    Text& t = Label({0.f, 0.f, 100.f, 100.f}, "One two three four five six");
    t.SetFontSize(40.f);
    // A width no text here reaches, so the result is the size of a single line.
    const Vec2 oneLine = t.PreferredSize(1e6f);
    const Vec2 narrow = t.PreferredSize(300.f);
    EXPECT_GT(oneLine.x, 300.f);
    // The factor of 1.5 tells a real second line from a small difference in height.
    EXPECT_GT(narrow.y, oneLine.y * 1.5f) << "wraps onto more lines";

    // Only the width is fitted: the box grows from 100 units to the one-line width. The line count
    // then shows that this width is really enough and the last word does not wrap.
    auto& fitter = t.object().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = ContentSizeFitter::Fit::PreferredSize;
    Frames();
    EXPECT_NEAR(t.rectTransform().size().x, oneLine.x, 1e-3f);
    EXPECT_EQ(t.lineCount(), 1u);
}

TEST_F(TextTest, AnUnknownFontFallsBackToTheRegularOneWithAWarning) {
    // Created before the font is set, so the warning is caught whether it comes from SetFont or
    // from drawing.
    LogCapture log;
    Text& t = Label({0.f, 0.f, 400.f, 100.f}, "Hi");
    t.SetFont("NoSuchFont");
    EXPECT_EQ(QuadsOf(t).size(), 2u);
    // A second build gives the warning a chance to repeat; the count must still be one.
    QuadsOf(t);
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u) << "warned once";
}

}  // namespace
}  // namespace engine::test
