// The OpenGL context of a window and the profile it speaks.
//
// A context is created by `Window::open` (the GL attributes must be chosen before the
// window exists, so the two are made together) and lives as long as its window. The
// renderer asks `profile()` which shader dialect to emit: `#version 300 es` with precision
// statements for GlProfile::Es30, `#version 330 core` for GlProfile::Core33.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "engine/render/gl_profile.h"

struct SDL_Window;

namespace engine {

std::string_view glProfileName(GlProfile profile);

class GlContext {
    struct Key {};  // only Window creates contexts

  public:
    GlContext(Key, SDL_Window* window, void* sdlContext, GlProfile profile);
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    GlProfile profile() const { return profile_; }
    // GL_VERSION and GL_RENDERER as the driver reports them.
    const std::string& versionString() const { return version_; }
    const std::string& rendererString() const { return renderer_; }

    void MakeCurrent();
    void SwapBuffers();
    // Blocks until every command issued so far has been executed. Returns the seconds
    // spent waiting. Offscreen surfaces are never paced by a display, so without this a
    // headless loop queues frames faster than the rasteriser retires them.
    double WaitForFrame();

    // Asks for vertical sync (adaptive first when on, then plain). Returns whether the
    // driver accepted; offscreen surfaces usually refuse, which is harmless.
    bool RequestVsync(bool on);
    bool vsync() const;

    // Size of the default framebuffer in pixels (differs from the window size on HiDPI).
    glm::ivec2 drawableSize() const;

  private:
    friend class Window;

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    GlProfile profile_;
    std::string version_;
    std::string renderer_;
};

}  // namespace engine
