#include "engine/platform/app_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"

namespace engine {

namespace {
int EventWatch(void* self, SDL_Event* event) {
    auto* loop = static_cast<AppLoop*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND) {
        loop->EnterBackground();
    } else if (event->type == SDL_APP_DIDENTERFOREGROUND) {
        loop->EnterForeground();
    }
    return 0;
}
}  // namespace

AppLoop::AppLoop(World& world, Window* window, SdlInput* input)
    : world_(world), window_(window), input_(input) {
    // Phones announce the background through an event watch, which runs at once
    // rather than when the queue is next read: the save must happen before the OS
    // freezes the process.
    SDL_AddEventWatch(&EventWatch, this);
}

AppLoop::~AppLoop() {
    SDL_DelEventWatch(&EventWatch, this);
}

void AppLoop::EnterBackground() {
    if (!paused_) {
        paused_ = true;
        world_.SendApplicationPause(true);
    }
}

void AppLoop::EnterForeground() {
    if (paused_) {
        paused_ = false;
        resumed_ = true;
        world_.SendApplicationPause(false);
    }
}

// Returns false when the application must close.
bool AppLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (input_ != nullptr && input_->Handle(event)) {
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                return false;
            case SDL_WINDOWEVENT:
                if (window_ != nullptr && event.window.windowID == window_->id()) {
                    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        EnterBackground();
                    } else if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                        EnterForeground();
#ifdef __EMSCRIPTEN__
                    } else if (event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                        EnterBackground();  // the page was hidden: another tab, the phone's home screen
                    } else if (event.window.event == SDL_WINDOWEVENT_SHOWN) {
                        EnterForeground();
#endif
                    } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                        return false;
                    } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && input_ != nullptr) {
                        input_->SetWindowMetrics(window_->sdlWindow());
                    }
                }
                break;
            default:
                break;
        }
    }
    return true;
}

std::int64_t AppLoop::Run(const AppLoopOptions& options, const volatile int* stop) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t last = SDL_GetPerformanceCounter();
    std::int64_t frames = 0;
    while (!world_.quitRequested() && (stop == nullptr || *stop == 0) &&
           (!options.maxFrames || frames < *options.maxFrames)) {
        if (!PumpEvents()) {
            break;
        }
        if (paused_) {
            SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw; sleep until something happens
            continue;
        }
        const std::uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (resumed_) {
            resumed_ = false;
            dt = kFixedFrameSeconds;
        }
        dt = options.fixedFrameTime ? kFixedFrameSeconds : std::clamp(dt, 0.f, kMaxFrameSeconds);
        world_.RunFrame(dt);
        ++frames;
        if (window_ != nullptr) {
            window_->swapBuffers();
            if (frames == 1) {
                PublishPageEvent("firstFrame");
            }
        }
        if (options.afterFrame && !options.afterFrame(frames)) {
            break;
        }
    }
    return frames;
}

}  // namespace engine
