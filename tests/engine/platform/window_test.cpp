#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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
        window = Window::Open(config);
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no GL context here: " << e.what();
    }
    glViewport(0, 0, 10, 10);
    window->PresentColor(Color::Hex(0x336699));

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

// Peak resident memory of this process so far, in kilobytes (0 where /proc is missing).
long PeakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

GLuint CompileProgram(GlProfile profile) {
    const std::string version =
        profile == GlProfile::Es30 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string vertex =
        version + "layout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    const std::string fragment =
        version + "out vec4 colour;\nvoid main() { colour = vec4(0.2, 0.4, 0.6, 0.1); }\n";
    GLuint program = glCreateProgram();
    for (const auto& [kind, text] :
         {std::pair{GLenum{GL_VERTEX_SHADER}, &vertex}, std::pair{GLenum{GL_FRAGMENT_SHADER}, &fragment}}) {
        GLuint shader = glCreateShader(kind);
        const char* source = text->c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// Nothing paces an offscreen surface: unless each swap waits for its frame, frames that
// cost the rasteriser more than they cost the caller pile up in the driver's queue, each
// holding its streamed vertices, and memory grows with every frame presented.
TEST(Window, HeadlessFramesAreWaitedForSoMemoryStaysFlat) {
    WindowConfig config;
    config.headless = true;
    config.width = 540;
    config.height = 960;
    std::unique_ptr<Window> window;
    try {
        window = Window::Open(config);
    } catch (const WindowError& e) {
        GTEST_SKIP() << "no GL context here: " << e.what();
    }
    const GLuint program = CompileProgram(window->gl().profile());
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Eight layers of screen-covering triangles, streamed anew each frame.
    constexpr int kLayers = 8;
    constexpr int kTrianglesPerLayer = 256;
    std::vector<float> vertices;
    for (int layer = 0; layer < kLayers; ++layer) {
        for (int t = 0; t < kTrianglesPerLayer; ++t) {
            const float x = -1.f + 2.f * static_cast<float>(t) / kTrianglesPerLayer;
            const float w = 2.f / kTrianglesPerLayer;
            vertices.insert(vertices.end(), {x, -1.f, x + w, -1.f, x, 1.f, x + w, -1.f, x + w, 1.f, x, 1.f});
        }
    }
    const auto present = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, window->drawableSize().x, window->drawableSize().y);
            glClear(GL_COLOR_BUFFER_BIT);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                         vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 2));
            window->SwapBuffers();
        }
    };
    present(30);  // the driver's own buffers and pools reach their working size
    const long settled = PeakResidentKilobytes();
    present(600);
    const long grown = PeakResidentKilobytes() - settled;
    EXPECT_LT(grown, 64 * 1024) << "kilobytes gained over 600 frames";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
}

}  // namespace
}  // namespace engine
