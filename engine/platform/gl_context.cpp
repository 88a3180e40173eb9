/*
 * Wraps an SDL-created OpenGL context: it reads the driver's strings once at construction, then
 * forwards presenting, vsync and size queries to SDL. The window pointer is borrowed, while the
 * context is deleted with the object. Making the context current comes first, because the GL calls
 * here act on whichever context the calling thread has current.
 */
#include "engine/platform/gl_context.h"

#include <SDL.h>
#include "engine/render/gl_api.h"

namespace engine {

std::string_view glProfileName(GlProfile profile) {
    switch (profile) {
        case GlProfile::Es30:
            return "OpenGL ES 3.0";
        case GlProfile::Core33:
            return "OpenGL 3.3 core";
    }
    return "unknown";
}

namespace {

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on error, and building a std::string from null is undefined, so
    // that case becomes an empty string.
    return text ? std::string(text) : std::string();
}

}  // namespace

GlContext::GlContext(Key, SDL_Window* window, void* sdlContext, GlProfile profile)
    : window_(window), context_(sdlContext), profile_(profile) {
    version_ = glString(GL_VERSION);
    renderer_ = glString(GL_RENDERER);
}

GlContext::~GlContext() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

double GlContext::WaitForFrame() {
    const Uint64 start = SDL_GetPerformanceCounter();
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without a fence, glFinish gives the same blocking guarantee, only without slices.
    if (fence == nullptr) {
        glFinish();
    } else {
        // The first wait flushes; later ones only wait. A lost context answers
        // GL_WAIT_FAILED, after which nothing will ever complete.
        constexpr GLuint64 kSliceNanoseconds = 100'000'000;
        GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
        for (;;) {
            // Each wait lasts at most 100 ms, so work needing 250 ms times out twice and ends the
            // loop on the third call.
            const GLenum status = glClientWaitSync(fence, flags, kSliceNanoseconds);
            if (status != GL_TIMEOUT_EXPIRED) {
                break;
            }
            flags = 0;
        }
        glDeleteSync(fence);
    }
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool GlContext::RequestVsync(bool on) {
    if (!on) {
        return SDL_GL_SetSwapInterval(0) == 0;
    }
    // Adaptive sync (-1) tears instead of stalling on a late frame; not every driver has it.
    if (SDL_GL_SetSwapInterval(-1) == 0) {
        return true;
    }
    return SDL_GL_SetSwapInterval(1) == 0;
}

bool GlContext::vsync() const {
    // Adaptive sync reports -1, so any nonzero interval counts as on.
    return SDL_GL_GetSwapInterval() != 0;
}

glm::ivec2 GlContext::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width, height};
}

}  // namespace engine
