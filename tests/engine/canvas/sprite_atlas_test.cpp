// The generated UI sprite set: every named sprite present, packed without overlap,
// with consistent texture coordinates and usable nine-slice borders; and the packer's
// errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "canvas_fixture.h"
#include "engine/canvas/sprite_atlas.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/canvas/ui_style.h"

namespace engine::test {
namespace {

// Strict comparisons, so rectangles that merely touch do not overlap: with a at x 0 and width 10
// and b at x 10, the test 10 < 10 fails.
bool Overlap(const SpriteRect& a, const SpriteRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Counts the texels in r whose alpha byte is above 128; a texel at exactly 128 does not count.
// Nothing is bounds-checked, so r must lie inside the atlas.
int OpaqueTexels(const SpriteAtlas& atlas, const SpriteRect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            // Rows are stored one after another, four bytes per texel with alpha last: in a
            // 16-wide atlas the texel at 2, 2 has its alpha at (2 * 16 + 2) * 4 + 3 = 139. The
            // cast widens y before the multiplication.
            n += atlas.pixels()[(static_cast<std::size_t>(y) * atlas.width() + x) * 4 + 3] > 128 ? 1 : 0;
        }
    }
    return n;
}

TEST(UiSprites, TheWholeSetPacksIntoOneAtlasWithoutOverlap) {
    const SpriteAtlas atlas = BuildUiSpriteAtlas(UiStyle::Default(), &GameFonts().get(FontLibrary::kIcons));
    // The list is exact: a sprite added to the set must be added here too, since the comparison
    // fails on extras as well as on gaps. Icons are taken from UiIcons() instead, so a new icon
    // needs no edit.
    std::vector<std::string> expected{"white",
                                      "panel",
                                      "panel-small",
                                      "panel-outline",
                                      "panel-shadow",
                                      "pill",
                                      "pill-outline",
                                      "circle",
                                      "ring",
                                      "circle-shadow",
                                      "glow",
                                      "shine",
                                      "gradient",
                                      "gradient-fade",
                                      "badge",
                                      "coin",
                                      "checker",
                                      "button-primary",
                                      "button-secondary",
                                      "button-rewarded",
                                      "button-vip",
                                      "button-neutral"};
    for (const UiIcon& icon : UiIcons()) {
        expected.push_back("icon-" + std::string(icon.name));
    }
    std::vector<std::string> names = atlas.names();
    // Only the expected list is sorted, so names() itself has to come back in sorted order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);

    std::vector<SpriteRect> rects;
    for (const std::string& name : names) {
        const SpriteRect r = atlas.placement(name);
        const Sprite& s = atlas.Get(name);
        EXPECT_GE(r.x, atlas.padding()) << name;
        EXPECT_GE(r.y, atlas.padding()) << name;
        EXPECT_LE(r.x + r.width + atlas.padding(), atlas.width()) << name;
        EXPECT_LE(r.y + r.height + atlas.padding(), atlas.height()) << name;
        EXPECT_EQ(s.size, Vec2(r.width, r.height)) << name;
        EXPECT_NEAR(s.uvBottomLeft.x * atlas.width(), r.x, 1e-3f) << name;
        // Placements count rows downwards, so the sprite's bottom edge is y + height. A sprite at
        // y 2 with height 20 in a 64-high atlas has its bottom v at 22 / 64 and its top v at 2 /
        // 64.
        EXPECT_NEAR(s.uvBottomLeft.y * atlas.height(), r.y + r.height, 1e-3f)
            << name << ": bottom has the larger v";
        EXPECT_NEAR(s.uvTopRight.y * atlas.height(), r.y, 1e-3f) << name;
        EXPECT_GT(OpaqueTexels(atlas, r), 0) << name << " is not blank";
        if (s.hasBorder()) {
            // Strictly less, because borders that used up the whole width would leave nothing to
            // stretch between them.
            EXPECT_LT(s.border.x + s.border.z, s.size.x) << name << ": a middle column is left";
            EXPECT_LT(s.border.y + s.border.w, s.size.y) << name << ": a middle row is left";
        }
        // Padding included, so neighbours cannot bleed into each other when filtered.
        rects.push_back({r.x - 1, r.y - 1, r.width + 2, r.height + 2});
    }
    // Each pair is compared once. Both rectangles were grown by one texel on every side, so
    // passing means a gap of at least two texels along some axis: a sprite covering x 10 to 30
    // grows to 31, and a neighbour to its right must start at 32 or later.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " and " << names[j];
        }
    }
    for (const char* sliced : {"panel", "pill", "button-primary", "panel-shadow"}) {
        EXPECT_TRUE(atlas.Get(sliced).hasBorder()) << sliced;
    }
    // Every texel has to pass the alpha threshold, so this sprite may have no soft edge or hole.
    // Its colour is not checked.
    const SpriteRect white = atlas.placement("white");
    EXPECT_EQ(OpaqueTexels(atlas, white), white.width * white.height);
}

TEST(UiSprites, WithoutAnIconFontTheShapesAreStillThere) {
    const SpriteAtlas atlas = BuildUiSpriteAtlas(UiStyle::Default(), nullptr);
    EXPECT_NE(atlas.Find("panel"), nullptr);
    EXPECT_EQ(atlas.Find("icon-star"), nullptr);
}

TEST(SpriteAtlas, RefusesDuplicatesEmptyBitmapsAndWhatDoesNotFit) {
    SpriteAtlas atlas(64, 64, 2);
    RgbaBitmap square(20, 20);
    atlas.Add("a", square);
    EXPECT_THROW(atlas.Add("a", square), std::invalid_argument);
    // A refused Add must leave no trace: the name "b" is turned down here with an empty bitmap and
    // accepted below with a real one.
    EXPECT_THROW(atlas.Add("b", RgbaBitmap{}), std::invalid_argument);
    EXPECT_THROW(atlas.Add("", square), std::invalid_argument);
    // Bad arguments raise invalid_argument, lack of room raises length_error. This bitmap is wider
    // than the whole atlas, so it could not fit even when empty.
    EXPECT_THROW(atlas.Add("big", RgbaBitmap(80, 10)), std::length_error);
    atlas.Add("b", square);
    // A 40 and a 20 texel square side by side, with 2 texels of padding between them and at both
    // ends, need 66 of the 64 available, whichever way they are arranged.
    EXPECT_THROW(atlas.Add("c", RgbaBitmap(40, 40)), std::length_error);
    // Get throws for an unknown name, whereas Find returns null.
    EXPECT_THROW((void)atlas.Get("zzz"), std::out_of_range);
    // The edge ring repeats the sprite into the padding.
    RgbaBitmap red(4, 4);
    for (std::size_t i = 0; i < red.pixels.size(); i += 4) {
        red.pixels[i] = 255;
        red.pixels[i + 3] = 255;
    }
    SpriteAtlas small(16, 16, 2);
    small.Add("red", red);
    const SpriteRect r = small.placement("red");
    // The ring is one texel wide and includes the corners: one diagonal step out is opaque, while
    // the second step, still within the padding of 2, stays clear.
    EXPECT_EQ(small.pixels()[(static_cast<std::size_t>(r.y - 1) * 16 + r.x - 1) * 4 + 3], 255);
    EXPECT_EQ(small.pixels()[(static_cast<std::size_t>(r.y - 2) * 16 + r.x - 2) * 4 + 3], 0);
}

}  // namespace
}  // namespace engine::test
