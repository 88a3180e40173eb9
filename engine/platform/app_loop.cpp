#include "engine/platform/app_loop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/platform/browser_page.h"
#include "engine/platform/milestones.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/window.h"

namespace engine {

namespace {
int EventWatch(void* self, SDL_Event* event) {
    auto* loop = static_cast<AppLoop*>(self);
    if (event->type == SDL_APP_WILLENTERBACKGROUND) {
        loop->OnWatchedTransition(true);
    } else if (event->type == SDL_APP_DIDENTERFOREGROUND) {
        loop->OnWatchedTransition(false);
    }
    return 0;
}
}  // namespace

AppLoop::AppLoop(World& world, Window* window, SdlInput* input)
    : world_(world), window_(window), input_(input), loopThread_(SDL_ThreadID()) {
    // Phones announce the background through an event watch, which runs at once
    // rather than when the queue is next read: the save must happen before the OS
    // freezes the process.
    SDL_AddEventWatch(&EventWatch, this);
    milestones_ = world_.Get<Milestones>().onReached.Subscribe(
        [](const std::string& name) { PublishPageEvent(name.c_str()); });
}

AppLoop::~AppLoop() {
    SDL_DelEventWatch(&EventWatch, this);
}

void AppLoop::EnterBackground() {
    if (!paused_) {
        paused_ = true;
        SendToBackground(world_);
    }
}

void AppLoop::EnterForeground() {
    if (paused_) {
        paused_ = false;
        resumed_ = true;
        BringToForeground(world_);
    }
}

void AppLoop::OnWatchedTransition(bool background) {
    if (SDL_ThreadID() == loopThread_) {
        RunQueuedTransitions();  // keep the order of anything posted before
        background ? EnterBackground() : EnterForeground();
        std::lock_guard lock(queueMutex_);
        pausedForWatch_ = paused_;
        return;
    }
    std::unique_lock lock(queueMutex_);
    if (background && pausedForWatch_ && queued_.empty()) {
        return;  // already in the background and saved
    }
    queued_.push_back(background);
    const std::uint64_t mine = ++posted_;
    if (background) {
        // The system may freeze the process once the watch returns: give the loop
        // the time to pause and save, but never hang the system's thread for long.
        queueDone_.wait_for(lock, backgroundWait, [&] { return handled_ >= mine; });
    }
}

void AppLoop::RunQueuedTransitions() {
    for (;;) {
        bool background = false;
        {
            std::lock_guard lock(queueMutex_);
            if (queued_.empty()) {
                return;
            }
            background = queued_.front();
            queued_.pop_front();
        }
        background ? EnterBackground() : EnterForeground();
        {
            std::lock_guard lock(queueMutex_);
            ++handled_;
            pausedForWatch_ = paused_;
        }
        queueDone_.notify_all();
    }
}

double AppLoop::MinFrameSeconds(int targetFrameRate, bool vsyncPaces) {
    return vsyncPaces || targetFrameRate <= 0 ? 0.0 : 1.0 / targetFrameRate;
}

double AppLoop::ApplyDisplaySettings(bool fixedFrameTime) {
    const DisplaySettings& display = world_.Get<Platform>().display;
    if (BrowserPacesFrames()) {
        // The browser's animation frames are the vertical sync and always pace the
        // loop; a rate below the display's is kept by letting frames go by.
        return fixedFrameTime ? 0.0 : MinFrameSeconds(display.targetFrameRate, false);
    }
    bool vsyncPaces = false;
    if (window_ != nullptr && !window_->headless()) {
        if (display.vSyncCount != appliedVSync_) {
            appliedVSync_ = display.vSyncCount;
            window_->gl().RequestVsync(display.vSyncCount > 0);
        }
        vsyncPaces = window_->gl().vsync();
    }
    return fixedFrameTime ? 0.0 : MinFrameSeconds(display.targetFrameRate, vsyncPaces);
}

void AppLoop::FollowPage() {
    // In the browser the page decides: the game runs while the page is shown and not
    // holding it still (its pause screen, a lost graphics context).
    if (BrowserPacesFrames()) {
        pageHidden_ || PageHoldsGame() ? EnterBackground() : EnterForeground();
        world_.Get<Platform>().safeArea = PageSafeArea();
    }
}

// Returns false when the application must close.
bool AppLoop::PumpEvents() {
    RunQueuedTransitions();
    // SDL runs event watches while holding its watch lock, and SDL_PollEvent pushes
    // an event of its own (taking that lock): a watch waiting on another thread for
    // this loop would stall it. Pumping and then taking the queued events pushes
    // nothing.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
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
                        pageHidden_ = true;  // another tab, the phone's home screen
                    } else if (event.window.event == SDL_WINDOWEVENT_SHOWN) {
                        pageHidden_ = false;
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
        FollowPage();
        if (paused_) {
            // Nothing to draw; look again soon (in the browser, at its next frame: the
            // page must get its turn to deliver the events that end the pause).
            BrowserPacesFrames() ? WaitForBrowserFrame() : SDL_Delay(10);
            continue;
        }
        const double minFrame = ApplyDisplaySettings(options.fixedFrameTime);
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (const double early = minFrame - static_cast<double>(now - last) / frequency;
            early > 0.0 && !BrowserPacesFrames()) {
            SDL_Delay(static_cast<std::uint32_t>(early * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (resumed_) {
            resumed_ = false;
            dt = kFixedFrameSeconds;
        }
        if (!options.fixedFrameTime && dt > kMaxFrameSeconds) {
            world_.Get<Platform>().background.AddDroppedSeconds(dt - kMaxFrameSeconds);
        }
        dt = options.fixedFrameTime ? kFixedFrameSeconds : std::clamp(dt, 0.f, kMaxFrameSeconds);
        world_.RunFrame(dt);
        ++frames;
        if (window_ != nullptr) {
            window_->SwapBuffers();
            if (frames == 1) {
                world_.Get<Milestones>().Reach("firstFrame");
            }
        }
        if (BrowserPacesFrames()) {
            // Wait for the display's next frame, and for more while a lower rate is
            // asked; a little slack keeps a frame that comes a hair early.
            constexpr double kSlackSeconds = 0.004;
            do {
                WaitForBrowserFrame();
            } while (static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency <
                     minFrame - kSlackSeconds);
        }
        RunQueuedTransitions();
        if (options.afterFrame && !options.afterFrame(frames)) {
            break;
        }
    }
    return frames;
}

}  // namespace engine
