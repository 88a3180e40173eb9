// The widget gallery drawn on the offscreen GL context through the render system, with
// coarse statistics of the pixels read back (never exact ones).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/canvas/button.h"
#include "engine/canvas/canvas_bots.h"
#include "engine/canvas/canvas_render_link.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_style.h"
#include "engine/canvas/widget_gallery.h"
#include "engine/core/world.h"
#include "engine/platform/window.h"
#include "engine/render/device.h"
#include "engine/render/image.h"
#include "engine/render/render_host.h"
#include "engine/render/screenshot.h"

namespace engine {
namespace {

// Draws the widget gallery into a headless window, reads the pixels back and compares a few
// samples with loose limits. SetUp ties a world and a render host to the window, Draw builds the
// gallery and runs frames before the read-back, and CenterOf and At lead from a button's name to
// its colour. Where no window can be opened, the tests are skipped.
struct CanvasGl : ::testing::Test {
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
    std::unique_ptr<RenderHost> host;

    void SetUp() override {
        WindowConfig config;
        config.headless = true;
        try {
            window = Window::Open(config);
        } catch (const WindowError& e) {
            GTEST_SKIP() << "no GL context here: " << e.what();
        }
        world = std::make_unique<World>();
        host = std::make_unique<RenderHost>(*world, *window);
        // The canvas screen gets the drawable's size, the same size Draw reads back, so a screen
        // point maps to a pixel without scaling.
        world->Get<CanvasSystem>().SetScreenSize(window->drawableSize());
        world->Get<CanvasRenderLink>();
    }
    // The host was built on the world and the window, so it goes first. This also runs after a
    // skipped SetUp, where the null pointers reset to nothing.
    void TearDown() override {
        host.reset();
        world.reset();
        window.reset();
    }

    Image Draw(const GalleryOptions& options) {
        BuildWidgetGallery(*world, options);
        for (int i = 0; i < 3; ++i) {
            world->RunFrame(1.f / 60.f);
        }
        const IVec2 size = window->drawableSize();
        Image image;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns an image.
        EXPECT_TRUE(host->device().ReadPixels({}, {0, 0, size.x, size.y}, image));
        return image;
    }

    // The pixel at a screen point (origin bottom-left); read-backs run top to bottom.
    static Vec3 At(const Image& image, Vec2 p) {
        // Flips the row: in a picture 100 high, y 4 reads row 95. The point must lie inside the
        // picture.
        const std::uint8_t* px = image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
        return Vec3(px[0], px[1], px[2]) / 255.f;
    }
    Vec2 CenterOf(std::string_view name) {
        Button* b = FindButtonByName(*world, name);
        EXPECT_NE(b, nullptr) << name;
        return b ? b->rectTransform().screenCenter() : Vec2(0.f);
    }
};

TEST_F(CanvasGl, TheGalleryIsDrawnInTheStylesColours) {
    GalleryOptions options;
    options.showPopup = false;
    const Image image = Draw(options);
    ASSERT_FALSE(image.empty());
    const UiPalette& palette = UiStyle::Default().palette;

    // The background is the style's blue; each button shows its own colour at its centre's left.
    const Vec3 corner = At(image, {4.f, 4.f});
    EXPECT_GT(corner.z, corner.x + 0.1f) << "blue background";
    struct Probe {
        const char* button;
        Color color;
    } probes[] = {{"PlayBtn", palette.primary}, {"ShopBtn", palette.secondary}, {"VipBtn", palette.vip}};
    for (const Probe& p : probes) {
        const Vec3 seen = At(image, CenterOf(p.button) + Vec2(-40.f, 0.f));
        const Vec3 want(p.color.r, p.color.g, p.color.b);
        // The distance spans all three channels: 0.14 off in each gives 0.24 and passes, 0.15 in
        // each gives 0.26 and fails.
        EXPECT_LT(glm::length(seen - want), 0.25f)
            << p.button << " " << seen.x << "," << seen.y << "," << seen.z;
    }

    // Text makes the picture busy: many distinct light and dark pixels.
    int light = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* px = image.at(x, y);
            light += (px[0] > 230 && px[1] > 230 && px[2] > 230) ? 1 : 0;
        }
    }
    EXPECT_GT(light, image.width * image.height / 100) << "white text and panels";
}

TEST_F(CanvasGl, ThePopupDimsWhatIsBehindItAndAScreenshotIsWritten) {
    const Image image = Draw({});
    const Vec3 besidePopup = At(image, {10.f, 10.f});
    EXPECT_LT(besidePopup.x + besidePopup.y + besidePopup.z, 1.0f) << "dimmed backdrop";
    const Vec3 panel = At(image, {image.width * 0.5f - 150.f, image.height * 0.5f});
    // The three channels add up to at most 3, so 2.7 asks for an average above 0.9.
    EXPECT_GT(panel.x + panel.y + panel.z, 2.7f) << "the white popup panel";

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zorvan_canvas_gallery.png";
    EXPECT_TRUE(host->CaptureNow(file));
    // file_size throws when the file does not exist, so a missing screenshot fails here too.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
