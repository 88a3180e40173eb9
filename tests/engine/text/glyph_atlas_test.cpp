/*
 * Exercises the atlas that rasterises glyphs on demand and packs them into square pages. A request
 * for a font, character and size becomes a cache key: the first request draws texels and extends
 * the page's dirty region, and a repeat returns the stored place. Each test makes its own atlas,
 * so counts and revisions start fresh, while the fonts are shared. Packing is verified against the
 * page's raw pixels and bitmaps rasterised directly from the font.
 */
#include "engine/text/glyph_atlas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/engine/text/test_fonts.h"

namespace engine {
namespace {

using testing::gameFonts;

const Font& textFont() {
    return gameFonts().get(FontLibrary::kRegular);
}
const Font& iconFont() {
    return gameFonts().get(FontLibrary::kIcons);
}

// Scans row by row and stops at the first non-zero texel. The right and bottom edges are
// exclusive, so an empty rectangle gives false. The rectangle has to lie within the page.
bool anyCoverage(const AtlasPage& page, const PixelRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (page.pixels()[static_cast<std::size_t>(y * page.width() + x)] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Edges may coincide, so a rectangle contains itself: an inner one at x 10 with width 4 still fits
// an outer one that spans 0 to 14.
bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Packs 2,000 distinct (size, character) keys and checks, with one occupancy mask per
// page, that every glyph keeps the padding to its neighbours and the page edges, and
// that the texels under it are the glyph's own bitmap.
TEST(GlyphAtlas, PacksManyGlyphsWithoutOverlap) {
    for (int pageSize : {1024, 256}) {
        SCOPED_TRACE(pageSize);
        GlyphAtlas atlas(AtlasSettings{pageSize, 2, 256});
        const int padding = atlas.settings().padding;
        struct Placed {
            AtlasGlyph glyph;
            char32_t codepoint;
            int size;
        };
        std::vector<Placed> placed;
        // '!' to '~' is 94 characters, so sizes 8 to 28 give 1,974 keys and the first 26
        // characters of size 29 complete the 2,000. Space is left out because a blank glyph has
        // page -1 and would fail the page check below.
        for (int size = 8; placed.size() < 2000; ++size) {
            for (char32_t c = U'!'; c <= U'~' && placed.size() < 2000; ++c) {
                placed.push_back({atlas.glyph(textFont(), c, static_cast<float>(size)), c, size});
            }
        }
        EXPECT_EQ(atlas.glyphCount(), 2000u);
        EXPECT_EQ(atlas.rasterisedCount(), 2000u);
        if (pageSize == 256) {
            EXPECT_GT(atlas.pageCount(), 1u);
        }

        // The masks are sized only after all glyphs are placed, because the page count grows
        // during packing.
        std::vector<std::vector<bool>> used(atlas.pageCount(),
                                            std::vector<bool>(static_cast<std::size_t>(pageSize * pageSize)));
        for (const Placed& p : placed) {
            const AtlasGlyph& g = p.glyph;
            ASSERT_GE(g.page, 0) << "size " << p.size << " char " << static_cast<int>(p.codepoint);
            ASSERT_LT(static_cast<std::size_t>(g.page), atlas.pageCount());
            const PixelRect& r = g.rect;
            ASSERT_GE(r.x, padding);
            ASSERT_GE(r.y, padding);
            ASSERT_LE(r.x + r.width + padding, pageSize);
            ASSERT_LE(r.y + r.height + padding, pageSize);
            std::vector<bool>& mask = used[static_cast<std::size_t>(g.page)];
            // The search covers the glyph widened by the padding, but only the glyph itself is
            // marked afterwards, so two neighbours may share one gap. With padding 2 and a glyph
            // whose last column is 19, the next may start at 22; starting at 21 would look at
            // column 19 and fail.
            for (int y = r.y - padding; y < r.y + r.height + padding; ++y) {
                for (int x = r.x - padding; x < r.x + r.width + padding; ++x) {
                    ASSERT_FALSE(mask[static_cast<std::size_t>(y * pageSize + x)])
                        << "glyph of size " << p.size << " char " << static_cast<int>(p.codepoint)
                        << " is closer than the padding to another";
                }
            }
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x) {
                    mask[static_cast<std::size_t>(y * pageSize + x)] = true;
                }
            }

            const AtlasPage& page = atlas.page(static_cast<std::size_t>(g.page));
            // Rasterising again at the requested size matches the atlas only because these small
            // whole sizes are also their own raster sizes.
            const GlyphBitmap bitmap = textFont().Rasterise(p.codepoint, p.size);
            ASSERT_EQ(bitmap.width, r.width);
            ASSERT_EQ(bitmap.height, r.height);
            for (int y = 0; y < r.height; ++y) {
                for (int x = 0; x < r.width; ++x) {
                    // The two buffers have different row strides: the page steps by pageSize, the
                    // bitmap by the glyph's width.
                    ASSERT_EQ(page.pixels()[static_cast<std::size_t>((r.y + y) * pageSize + r.x + x)],
                              bitmap.coverage[static_cast<std::size_t>(y * r.width + x)]);
                }
            }
            // Texture coordinates mark texel edges, not centres: x 64 on a 256 page gives 0.25.
            EXPECT_FLOAT_EQ(g.uvMin.x, static_cast<float>(r.x) / static_cast<float>(pageSize));
            EXPECT_FLOAT_EQ(g.uvMax.y, static_cast<float>(r.y + r.height) / static_cast<float>(pageSize));
        }
    }
}

TEST(GlyphAtlas, RasterisesEachKeyOnce) {
    GlyphAtlas atlas;
    const AtlasGlyph first = atlas.glyph(textFont(), U'A', 36.f);
    const std::uint64_t revision = atlas.page(0).revision();
    EXPECT_EQ(atlas.rasterisedCount(), 1u);

    const AtlasGlyph again = atlas.glyph(textFont(), U'A', 36.f);
    // 36.3 rounds to raster size 36, so it finds the entry made for 36 and neither draws nor
    // raises the page revision.
    const AtlasGlyph sameBucket = atlas.glyph(textFont(), U'A', 36.3f);
    EXPECT_EQ(atlas.rasterisedCount(), 1u);
    EXPECT_EQ(atlas.page(0).revision(), revision);
    EXPECT_EQ(again.rect.x, first.rect.x);
    EXPECT_EQ(again.rect.y, first.rect.y);
    EXPECT_EQ(sameBucket.rect.x, first.rect.x);

    // Another size, another font or another character is another key.
    atlas.glyph(textFont(), U'A', 37.f);
    atlas.glyph(gameFonts().get(FontLibrary::kBold), U'A', 36.f);
    atlas.glyph(textFont(), U'B', 36.f);
    EXPECT_EQ(atlas.rasterisedCount(), 4u);

    // Blank glyphs are cached too, and take no atlas area.
    const AtlasGlyph space = atlas.glyph(textFont(), U' ', 36.f);
    atlas.glyph(textFont(), U' ', 36.f);
    // Page -1 means the glyph has no texels, so it must be checked before it is used as an index.
    EXPECT_EQ(space.page, -1);
    EXPECT_EQ(atlas.rasterisedCount(), 5u);
}

TEST(GlyphAtlas, FallsBackToTheSecondFontThenToABox) {
    GlyphAtlas atlas;
    const FontStack withIcons{&textFont(), &iconFont()};
    const FontStack textOnly{&textFont(), nullptr};

    const AtlasGlyph star = atlas.glyph(withIcons, U'\uF005', 40.f);
    // The matching place shows that a fallback glyph is stored under the font that drew it, so
    // asking through the stack or the icon font directly reaches one entry.
    const AtlasGlyph starDirect = atlas.glyph(iconFont(), U'\uF005', 40.f);
    EXPECT_FALSE(star.replacement);
    EXPECT_EQ(star.rect.x, starDirect.rect.x);
    EXPECT_EQ(star.rect.y, starDirect.rect.y);
    EXPECT_FALSE(atlas.glyph(withIcons, U'A', 40.f).replacement);

    // Three ways to end at the box: no fallback font to ask, a character neither font has, and a
    // stack with no fonts at all.
    for (const AtlasGlyph& box :
         {atlas.glyph(textOnly, U'\uF005', 40.f), atlas.glyph(withIcons, U'\uFFFD', 40.f),
          atlas.glyph(FontStack{}, U'A', 40.f)}) {
        EXPECT_TRUE(box.replacement);
        ASSERT_GE(box.page, 0);
        EXPECT_TRUE(anyCoverage(atlas.page(static_cast<std::size_t>(box.page)), box.rect));
        EXPECT_GT(box.bearing.y, 0.f);
    }
}

TEST(GlyphAtlas, TracksWhatTheRendererMustUpload) {
    GlyphAtlas atlas;
    const AtlasGlyph a = atlas.glyph(textFont(), U'A', 30.f);
    const AtlasPage& page = atlas.page(0);
    EXPECT_EQ(page.revision(), 1u);
    EXPECT_EQ(page.dirtyRegion().x, a.rect.x);
    EXPECT_EQ(page.dirtyRegion().width, a.rect.width);

    // Uploading empties the dirty region but leaves the revision alone, which is why the next
    // glyph brings it to exactly 2.
    atlas.MarkUploaded(0);
    EXPECT_TRUE(page.dirtyRegion().empty());

    const AtlasGlyph b = atlas.glyph(textFont(), U'b', 30.f);
    EXPECT_EQ(page.revision(), 2u);
    EXPECT_EQ(page.dirtyRegion().x, b.rect.x);
    EXPECT_EQ(page.dirtyRegion().y, b.rect.y);

    // With no upload in between, the region has to grow to cover both glyphs. It may also cover
    // texels between them, so containment is checked rather than equality.
    const AtlasGlyph c = atlas.glyph(textFont(), U'c', 30.f);
    EXPECT_TRUE(contains(page.dirtyRegion(), b.rect));
    EXPECT_TRUE(contains(page.dirtyRegion(), c.rect));
}

TEST(GlyphAtlas, RoundsSizesToRasterSizes) {
    GlyphAtlas atlas;
    GlyphAtlas smallPages(AtlasSettings{256, 1, 256});
    const struct {
        // Small sizes round to the nearest pixel, larger ones land on coarser steps (70 becomes
        // 72, 150 becomes 152), and results stay between 1 and 256. NaN needs its own case because
        // it compares false with both limits and would slip through an ordinary clamp.
        float requested;
        int raster;
    } cases[] = {{10.f, 10},   {36.4f, 36},   {36.6f, 37}, {64.f, 64}, {70.f, 72},        {150.f, 152},
                 {256.f, 256}, {1000.f, 256}, {0.f, 1},    {-5.f, 1},  {std::nanf(""), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(atlas.rasterSizeFor(c.requested), c.raster) << c.requested;
    }
    EXPECT_EQ(smallPages.rasterSizeFor(100.f), 64);  // a quarter of the page at most
}

}  // namespace
}  // namespace engine
