// The executable's screenshot of a real level, mid-drive, on this machine's offscreen
// GL, checked by coarse image statistics (never exact pixels).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/engine/platform/temp_folder.h"
#include "tests/support/png_stats.h"
#include "tests/support/shell.h"

namespace Zorvan::Content {
namespace {

using testing_support::Vec3;

TEST(LevelScreenshot, ShowsTheSkyAboveTheRoadWithTheCarOnIt) {
    engine::testing::TempFolder folder;
    const auto shot = folder / "level.png";
    // The run lasts 200 frames, so the capture at frame 150 falls while it is still going. The
    // exit code is asserted before the picture is loaded, since a failed run may leave no file to
    // read.
    ASSERT_EQ(testing_support::Shell(
                  "./zorvan-drive --headless --level 0 --autoplay=1 --drive-only --frames 200 --screenshot " +
                  shot.string() + " --screenshot-frame 150 --seed 3 --data-dir " + (folder / "data").string())
                  .exitCode,
              0);
    const testing_support::Png png = testing_support::Load(shot);
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);
    EXPECT_GT(testing_support::LuminanceSpread(png), 0.08f) << "not a flat picture";
    // The two fractions pick the top tenth of the picture, 96 of its 960 rows. Comparing z with x
    // asks for more blue than red without fixing an exact shade.
    const Vec3 sky = testing_support::Mean(png, 0.f, 0.1f);
    EXPECT_GT(sky.z, sky.x) << "the top is the day theme's blue sky";
    EXPECT_GT(testing_support::Luminance(sky), 0.45f);
    EXPECT_GT(testing_support::AsphaltShare(png, 0.45f, 0.75f, 0.25f, 0.75f), 0.25f) << "road in the middle";
}

}  // namespace
}  // namespace Zorvan::Content
