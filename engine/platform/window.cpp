/*
 * Opens an SDL window with a GL context by trying video drivers in order and, within each, GL
 * profiles in order, until a pair yields a context of the requested kind. Failed attempts are
 * undone before the next one and noted in a text that ends up in the WindowError if none works. On
 * success the window, its context and one reference on SDL's video subsystem pass to the Window
 * object, whose destructor releases them in reverse order.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include "engine/render/gl_api.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace engine {

namespace {

// One driver to try; `hidden` is set on the candidates of a headless run.
struct DriverCandidate {
    std::optional<std::string> name;  // nullopt: let SDL choose
    bool hidden = false;
};

// Headless with SDL_VIDEODRIVER unset gives two attempts, "offscreen" and then SDL's choice; with
// "x11" it gives that driver alone, with no fallback.
std::vector<DriverCandidate> driverCandidates(bool headless) {
    if (!headless) {
        return {{std::nullopt, false}};
    }
    // Once video is running, a further init only adds a reference, so a driver hint set now would
    // have no effect.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // Someone already chose the driver for this process; respect it.
        return {{std::nullopt, true}};
    }
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (env == nullptr || *env == '\0' || std::string_view(env) == "offscreen") {
        return {{std::string("offscreen"), true}, {std::nullopt, true}};
    }
    return {{std::string(env), true}};
}

bool initVideo(const DriverCandidate& candidate) {
    if (candidate.name) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, candidate.name->c_str());
    } else if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Drops the "offscreen" hint left by a failed first candidate; with the variable unset,
        // SDL would otherwise be steered to the same driver again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes. The reset clears what the previous attempt requested.
void setProfileAttributes(GlProfile profile) {
    SDL_GL_ResetAttributes();
    if (profile == GlProfile::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::vector<GlProfile> profileOrder(GlProfileChoice choice) {
    switch (choice) {
        case GlProfileChoice::EsOnly:
            return {GlProfile::Es30};
        case GlProfileChoice::CoreOnly:
            return {GlProfile::Core33};
        case GlProfileChoice::Auto:
            break;
    }
    return {GlProfile::Es30, GlProfile::Core33};
}

// The driver may hand back a different API than requested; only accept what we asked for.
bool contextMatches(GlProfile profile) {
#ifdef __EMSCRIPTEN__
    // The browser gives WebGL 2, which is OpenGL ES 3.0, or no context at all.
    return profile == GlProfile::Es30;
#else
    // Both epoxy calls query the current context, which SDL_GL_CreateContext has just made
    // current. Versions read as major * 10 + minor, so an ES 3.2 context (32) passes for Es30,
    // while desktop GL 3.2 fails for Core33.
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    return profile == GlProfile::Es30 ? (!desktop && version >= 30) : (desktop && version >= 33);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
#ifdef __EMSCRIPTEN__
    // The app loop waits for the browser's frames itself (browser_page.h); SDL's own
    // yield after each swap would add a second, unpaced turn to every frame.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
    std::string failures;
    for (const DriverCandidate& candidate : driverCandidates(config.headless)) {
        const std::string label = candidate.name.value_or("default");
        if (!initVideo(candidate)) {
            // A failed init took no reference on the subsystem, so there is nothing to quit before
            // moving on.
            failures += "driver " + label + ": " + SDL_GetError() + "\n";
            continue;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : label;
        Uint32 flags = SDL_WINDOW_OPENGL;
        flags |= candidate.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (config.resizable) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (config.highDpi) {
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        }
        // The window is rebuilt for each profile, since the attributes apply at its creation.
        for (GlProfile profile : profileOrder(config.profile)) {
            setProfileAttributes(profile);
            SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                  SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
            if (window == nullptr) {
                failures += driver + " / " + std::string(glProfileName(profile)) +
                            ": window: " + SDL_GetError() + "\n";
                continue;
            }
            SDL_GLContext sdlContext = SDL_GL_CreateContext(window);
            if (sdlContext != nullptr && contextMatches(profile)) {
                auto context = std::make_unique<GlContext>(GlContext::Key{}, window, sdlContext, profile);
                context->RequestVsync(config.vsync && !config.headless);
                return std::make_unique<Window>(Key{}, window, std::move(context), config.headless, driver);
            }
            // The SDL error is copied before the cleanup calls below, which could overwrite it.
            failures += driver + " / " + std::string(glProfileName(profile)) +
                        ": context: " + (sdlContext ? "wrong API or version" : SDL_GetError()) + "\n";
            if (sdlContext != nullptr) {
                SDL_GL_DeleteContext(sdlContext);
            }
            SDL_DestroyWindow(window);
        }
        // Balances initVideo, so that the next candidate can start a different driver instead of
        // reusing this one.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    throw WindowError("could not open a GL window:\n" + failures);
}

Window::Window(Key, SDL_Window* window, std::unique_ptr<GlContext> context, bool headless, std::string driver)
    : window_(window), context_(std::move(context)), headless_(headless), driver_(std::move(driver)) {}

// The context is reset by hand because members are destroyed only after this body, when the window
// and possibly the video subsystem would already be gone.
Window::~Window() {
    context_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

glm::ivec2 Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

void Window::SetSize(glm::ivec2 size) {
    SDL_SetWindowSize(window_, size.x, size.y);
}

void Window::SwapBuffers() {
    context_->SwapBuffers();
    if (headless_) {
        lastFrameWait_ = context_->WaitForFrame();
    }
}

void Window::PresentColor(const Color& color) {
    // Pixels, not screen units: a 540x960 window on a 2x display has a 1080x1920 framebuffer.
    const glm::ivec2 pixels = drawableSize();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, pixels.x, pixels.y);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Goes through the method above, so a headless launch frame is waited for as well.
    SwapBuffers();
}

void Window::SetTitle(std::string_view title) {
    // The copy supplies the terminating null that SDL needs and a string_view does not guarantee.
    SDL_SetWindowTitle(window_, std::string(title).c_str());
}

}  // namespace engine
