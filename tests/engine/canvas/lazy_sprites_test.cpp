// Lazy sprites: painted on the first lookup by name, or a few a frame once the atlas has
// been up a while; painted once, and offered again when the atlas is regenerated.
#include <map>
#include <stdexcept>
#include <string>

#include "tests/engine/canvas/canvas_fixture.h"

namespace engine::test {
namespace {

struct LazySprites : CanvasFixture {
    std::map<std::string, int> paints;

    void Offer(const std::string& name, std::uint8_t red) {
        ui.AddLazySprite(name, [this, name, red] {
            ++paints[name];
            RgbaBitmap bitmap(8, 8);
            for (int i = 0; i < 64; ++i) {
                bitmap.pixels[i * 4] = red;
                bitmap.pixels[i * 4 + 3] = 255;
            }
            return bitmap;
        });
    }
};

TEST_F(LazySprites, PaintedOnceWhenFirstLookedUpAndNotBefore) {
    Offer("icon-a", 200);
    Offer("icon-b", 100);
    const std::uint64_t revision = ui.sprites().revision();
    EXPECT_EQ(ui.sprites().Find("icon-a"), nullptr);
    EXPECT_TRUE(paints.empty());

    const Sprite* a = ui.FindSprite("icon-a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(&ui.sprite("icon-a"), a);
    EXPECT_EQ(paints["icon-a"], 1);
    EXPECT_EQ(paints.count("icon-b"), 0u);
    EXPECT_GT(ui.sprites().revision(), revision);  // the renderer uploads the new pixels
    const SpriteRect at = ui.sprites().placement("icon-a");
    EXPECT_EQ(ui.sprites().pixels()[(static_cast<std::size_t>(at.y) * ui.sprites().width() + at.x) * 4], 200);

    EXPECT_EQ(ui.FindSprite("no-such-icon"), nullptr);
    EXPECT_THROW(ui.sprite("no-such-icon"), std::out_of_range);
}

TEST_F(LazySprites, IdleFramesPaintTheRestAfterTheFirstScreensAndRegenerationOffersThemAgain) {
    for (int i = 0; i < 9; ++i) {
        Offer("icon-" + std::to_string(i), 50);
    }
    MakeCanvas();
    ui.FindSprite("icon-0");
    Frames(10);  // the first screens' frames: nothing painted meanwhile
    EXPECT_EQ(paints.size(), 1u);
    Frames(40);
    EXPECT_EQ(paints.size(), 9u);
    EXPECT_EQ(ui.PaintLazySprites(100), 0u);
    for (const auto& [name, count] : paints) {
        EXPECT_EQ(count, 1) << name;
        EXPECT_NE(ui.sprites().Find(name), nullptr) << name;
    }

    ui.SetStyle(ui.style());  // a new atlas: the lazy sprites are missing from it again
    EXPECT_EQ(ui.sprites().Find("icon-3"), nullptr);
    EXPECT_EQ(ui.PaintLazySprites(3), 6u);
    EXPECT_NE(ui.FindSprite("icon-3"), nullptr);
}

}  // namespace
}  // namespace engine::test
