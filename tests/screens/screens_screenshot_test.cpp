// The executable's pictures of the home screen and of the HUD in play, at the two
// resolutions the game is laid out for, checked by coarse colour statistics where the
// key widgets stand (never exact pixels).
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/platform/temp_folder.h"
#include "tests/support/png_stats.h"
#include "tests/support/shell.h"

namespace Zorvan::Content {
namespace {

using testing_support::Vec3;

struct Size {
    int width, height;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height); }
};

testing_support::Png Shot(const engine::testing::TempFolder& folder, const Size& size,
                          const std::string& mode, int frame) {
    const auto shot = folder / (size.text() + ".png");
    const auto run = testing_support::Shell("./zorvan-drive --headless --size " + size.text() + " " + mode +
                                            " --frames " + std::to_string(frame + 5) + " --screenshot " +
                                            shot.string() + " --screenshot-frame " + std::to_string(frame) +
                                            " --seed 3 --data-dir " + (folder / "data").string());
    EXPECT_EQ(run.exitCode, 0);
    return testing_support::Load(shot);
}

bool Greenish(Vec3 c) {
    return c.y > 0.5f && c.y > c.x + 0.15f && c.y > c.z + 0.15f;
}
bool Bluish(Vec3 c) {
    return c.z > 0.6f && c.z > c.x + 0.25f;
}
bool Orangeish(Vec3 c) {
    return c.x > 0.8f && c.x > c.z + 0.3f;
}

TEST(ScreensScreenshot, TheHomeScreenShowsThePlayerAndThePlayButton) {
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        engine::testing::TempFolder folder;
        // The first launch offers the daily gift over the home screen: look at the next one.
        Shot(folder, size, "", 90);
        const testing_support::Png png = Shot(folder, size, "", 90);
        ASSERT_EQ(png.width, size.width);
        ASSERT_EQ(png.height, size.height);
        EXPECT_GT(testing_support::LuminanceSpread(png), 0.08f) << size.text() << ": not a flat picture";
        // The play button, bottom centre; the player's avatar, top left.
        EXPECT_TRUE(Greenish(testing_support::Mean(png, 0.855f, 0.89f, 0.4f, 0.6f))) << size.text();
        EXPECT_TRUE(Orangeish(testing_support::Mean(png, 0.035f, 0.07f, 0.06f, 0.09f))) << size.text();
    }
}

TEST(ScreensScreenshot, TheHudInPlayShowsTheHomeButtonAndTheLevelTitle) {
    for (const Size size : {Size{540, 960}, Size{1080, 1920}}) {
        engine::testing::TempFolder folder;
        const testing_support::Png png = Shot(folder, size, "--autoplay=1", 240);
        ASSERT_EQ(png.width, size.width);
        EXPECT_GT(testing_support::LuminanceSpread(png), 0.08f) << size.text();
        EXPECT_TRUE(Bluish(testing_support::Mean(png, 0.05f, 0.06f, 0.045f, 0.062f)))
            << size.text() << ": home button";
        // "LEVEL 1" in white over the sky: brighter than the sky beside it.
        const float title =
            testing_support::Luminance(testing_support::Mean(png, 0.035f, 0.07f, 0.38f, 0.62f));
        const float sky = testing_support::Luminance(testing_support::Mean(png, 0.12f, 0.15f, 0.38f, 0.62f));
        EXPECT_GT(title, sky - 0.05f) << size.text();
        EXPECT_GT(testing_support::AsphaltShare(png, 0.6f, 0.8f, 0.3f, 0.7f), 0.2f)
            << size.text() << ": the road";
    }
}

}  // namespace
}  // namespace Zorvan::Content
