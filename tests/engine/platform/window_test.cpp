#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/platform/window.h"
#include "engine/render/gl_api.h"

namespace engine {
namespace {

// The launch frame: the whole window in one colour, presented before any renderer exists,
// and the GL state left for the renderer as a fresh context has it.
TEST(Window, PresentsALaunchFrameOfOneColour) {
    WindowConfig config;
    config.headless = true;
    config.width = 90;
    config.height = 160;
    std::unique_ptr<Window> window;
    try {
        window = Window::open(config);
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no GL context here: " << e.what();
    }
    glViewport(0, 0, 10, 10);
    window->presentColor(Color::Hex(0x336699));

    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    EXPECT_EQ(viewport[2], window->drawableSize().x);
    EXPECT_EQ(viewport[3], window->drawableSize().y);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The offscreen surface keeps what was presented: both corners carry the colour. (A
    // display's back buffer is undefined after a swap.)
    if (window->videoDriver() != "offscreen") {
        return;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{89, 159}}) {
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        EXPECT_EQ(pixel[0], 0x33) << x << "," << y;
        EXPECT_EQ(pixel[1], 0x66);
        EXPECT_EQ(pixel[2], 0x99);
    }
}

}  // namespace
}  // namespace engine
