// The app loop: pumps the platform's events, advances the world one frame at a time
// and presents, until the game quits.
//
// In play the frame time is measured with the high-resolution counter and clamped
// (at most 0.25 s a frame, so a frame after a long pause does not fast-forward the
// game); with a fixed frame time (headless runs, tests) every frame is exactly
// 1/60 s. Minimising the window or sending the app to the background pauses the game
// (OnApplicationPause(true), then the loop sleeps on the event queue); restoring it
// resumes (OnApplicationPause(false)); closing it quits. The window and the SDL input
// are optional: a run without them only advances the world.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class World;
class Window;
class SdlInput;

struct AppLoopOptions {
    bool fixedFrameTime = false;
    std::optional<std::int64_t> maxFrames;
    // Called after each frame (screenshots, reports); return false to stop the loop.
    std::function<bool(std::int64_t frame)> afterFrame;
};

class AppLoop {
  public:
    static constexpr float kFixedFrameSeconds = 1.f / 60.f;
    static constexpr float kMaxFrameSeconds = 0.25f;

    AppLoop(World& world, Window* window, SdlInput* input);
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Runs until the world asks to quit, the window closes, `stop` reads true or the
    // frame limit is reached. Returns the number of frames run.
    std::int64_t Run(const AppLoopOptions& options, const volatile int* stop = nullptr);

    // What the platform's event watch saw; public for tests.
    void EnterBackground();
    void EnterForeground();
    bool paused() const { return paused_; }

  private:
    bool PumpEvents();

    World& world_;
    Window* window_;
    SdlInput* input_;
    bool paused_ = false;
    bool resumed_ = false;  // the next frame's duration restarts from now
};

}  // namespace engine
