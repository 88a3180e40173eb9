// The game's window and its GL context.
//
// `Window::Open` creates a portrait window (540x960 by default, resizable, HiDPI-aware)
// with a GL context: OpenGL ES 3.0 first, desktop GL 3.3 core if ES is refused. A
// headless window renders into an offscreen surface so screenshots still work:
//   - SDL_VIDEODRIVER unset or "offscreen": SDL's offscreen driver (EGL, no display
//     server needed). If that driver is missing or yields no GL, SDL's default driver
//     is tried next with a hidden window (works under Xvfb or a real display).
//   - SDL_VIDEODRIVER set to anything else (for example "x11" under Xvfb): that driver,
//     with a hidden window.
// Events are not handled here; the app loop reads SDL's queue and uses `id()` to match
// window events to this window. The window size is in screen units; `drawableSize()` is
// the framebuffer in pixels, which is what rendering uses.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/platform/gl_context.h"

struct SDL_Window;

namespace engine {

enum class GlProfileChoice {
    Auto,  // ES 3.0, else GL 3.3 core
    EsOnly,
    CoreOnly,
};

struct WindowConfig {
    std::string title = "Zorvan Drive";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool headless = false;
    bool vsync = true;  // ignored when headless: offscreen frames never wait for a display
    GlProfileChoice profile = GlProfileChoice::Auto;
};

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
    struct Key {};  // construction goes through Open()

  public:
    Window(Key, SDL_Window* window, std::unique_ptr<GlContext> context, bool headless, std::string driver);
    // Throws WindowError, listing every attempt that failed and why.
    static std::unique_ptr<Window> Open(const WindowConfig& config = {});

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    GlContext& gl() { return *context_; }
    const GlContext& gl() const { return *context_; }

    std::uint32_t id() const;
    SDL_Window* sdlWindow() const { return window_; }
    bool headless() const { return headless_; }
    // The SDL video driver in use ("offscreen", "x11", "wayland", ...).
    const std::string& videoDriver() const { return driver_; }

    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const { return context_->drawableSize(); }
    void SetSize(glm::ivec2 size);
    void SetTitle(std::string_view title);

    // Presents the frame. A headless window then waits until the frame is drawn, so its
    // memory and frame times are those of finished frames, not of a growing queue.
    void SwapBuffers();
    // Seconds the last swap waited for its frame to finish drawing (0 with a display).
    double lastFrameWaitSeconds() const { return lastFrameWait_; }
    // Clears the whole back buffer to `color` and presents it: the launch frame, shown
    // before the renderer or any content exists. Leaves the GL state as it found it
    // apart from the clear colour.
    void PresentColor(const Color& color);

  private:
    SDL_Window* window_;
    std::unique_ptr<GlContext> context_;
    bool headless_;
    std::string driver_;
    double lastFrameWait_ = 0.0;
};

}  // namespace engine
