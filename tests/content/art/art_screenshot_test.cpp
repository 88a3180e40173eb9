// Screenshots of the showcase level on this machine's offscreen GL: the whole path from
// the art through the render system and the render host to a PNG file, checked by
// coarse image statistics (never exact pixels).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/showcase_scene.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/render_host.h"
#include "engine/render/render_system.h"

#include "tests/support/png_stats.h"

namespace Zorvan::Content::Art {
namespace {

using engine::Vec3;
using testing_support::AsphaltShare;
using testing_support::Load;
using testing_support::Luminance;
using testing_support::LuminanceSpread;
using testing_support::Mean;
using testing_support::Png;

// The portrait shape matters to the checks below: the image regions are fractions of the picture,
// so a 480-row image gives a sky strip of about 38 rows.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

// Distance from `c` to the colours between `a` and `b` (the sky's gradient).
float DistanceToGradient(Vec3 c, engine::Color a, engine::Color b) {
    // Treats the colours as points in RGB space and projects `c` onto the segment from a to b.
    // With a black, b (1, 0, 0) and c (0.5, 0.2, 0), t is 0.5 and the distance 0.2. The clamp
    // keeps the nearest point between the two colours, and the 1e-6 floor avoids dividing by zero
    // when they are equal.
    const Vec3 p(a.r, a.g, a.b);
    const Vec3 q(b.r, b.g, b.b);
    const float t = std::clamp(glm::dot(c - p, q - p) / std::max(glm::dot(q - p, q - p), 1e-6f), 0.f, 1.f);
    return glm::distance(c, p + (q - p) * t);
}

class ShowcaseShot : public ::testing::TestWithParam<const char*> {
  protected:
    // Without a GL context the test is skipped, not failed. TearDown still runs then, with a null
    // window and host, which reset() accepts.
    void SetUp() override {
        engine::WindowConfig config;
        config.headless = true;
        config.width = kWidth;
        config.height = kHeight;
        config.highDpi = false;
        try {
            window = engine::Window::Open(config);
        } catch (const engine::WindowError& e) {
            GTEST_SKIP() << "no offscreen GL context here: " << e.what();
        }
        assets = LoadGameAssets("assets/catalog.json");
        for (const auto& t : assets->themes) {
            if (t->name == GetParam()) {
                theme = *t;
            }
        }
        // An unknown theme name leaves `theme` default-built, so the run stops here instead of
        // photographing the wrong look.
        ASSERT_EQ(theme.name, GetParam());
    }
    // The host was built on references to the world and the window, so it goes first. Plain member
    // destruction would drop the world before the host.
    void TearDown() override {
        host.reset();
        world.reset();
        window.reset();
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::RenderHost> host;
    std::shared_ptr<GameAssets> assets;
    ThemeProfile theme;
};

TEST_P(ShowcaseShot, ShowsTheThemedSkyAboveTheRoadAndTheCar) {
    host = std::make_unique<engine::RenderHost>(*world, *window);
    BuildShowcase(*world, theme);
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / (std::string("showcase-") + GetParam() + ".png");
    // A picture left by an earlier run would otherwise be loaded as this run's result.
    std::filesystem::remove(path);
    host->CaptureScreenshot(path, 3);
    // The loop count must reach the frame number given to CaptureScreenshot. A capture with no
    // result yet counts as a failure below.
    for (int frame = 0; frame < 3; ++frame) {
        world->RunFrame(1.f / 60.f);
        window->SwapBuffers();
    }
    ASSERT_TRUE(host->screenshotResult().value_or(false)) << "frame 3 was written";
    const Png png = Load(path);
    ASSERT_EQ(png.width, window->drawableSize().x);
    ASSERT_EQ(png.height, window->drawableSize().y);
    EXPECT_EQ(host->renderer().shaderErrors(), "");
    EXPECT_LE(host->system().lastStats().drawCalls, 150u);

    EXPECT_GT(LuminanceSpread(png), 0.04f) << "not a flat image";
    const Vec3 sky = Mean(png, 0.f, 0.08f);
    const Vec3 road = Mean(png, 0.55f, 0.95f, 0.3f, 0.7f);
    // The strip may show any mix of the two sky colours, so it is measured against the whole
    // gradient, not one end.
    EXPECT_LT(DistanceToGradient(sky, theme.skybox.top, theme.skybox.horizon), 0.2f)
        << "the top of the picture is the theme's sky: " << sky.x << " " << sky.y << " " << sky.z;
    EXPECT_GT(AsphaltShare(png, 0.45f, 0.8f, 0.25f, 0.75f), 0.15f) << "the road runs up the middle";
    EXPECT_GT(glm::distance(sky, road), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Themes, ShowcaseShot, ::testing::Values("day", "sunset", "night"));

}  // namespace
}  // namespace Zorvan::Content::Art
