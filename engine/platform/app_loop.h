// The app loop: pumps the platform's events, advances the world one frame at a time
// and presents, until the game quits. It applies what the game asks of the display
// (Platform::display): the vertical sync, and the frame rate, which it keeps by
// waiting out frames that would come too soon.
//
// In play the frame time is measured with the high-resolution counter and clamped
// (at most 0.25 s a frame, so a frame after a long pause does not fast-forward the
// game); with a fixed frame time (headless runs, tests) every frame is exactly
// 1/60 s. Minimising the window or sending the app to the background pauses the game
// (OnApplicationPause(true), then the loop sleeps on the event queue); restoring it
// resumes (OnApplicationPause(false)); closing it quits. The time spent in the
// background is measured on the wall clock (Platform::background), so real time keeps
// counting through a suspend. The window and the SDL input are optional: a run
// without them only advances the world. The game's milestones (engine::Milestones),
// with the loop's own "firstFrame", reach the web page the loop runs in.
//
// In the browser (browser_page.h) the loop waits for the browser's next animation frame
// after presenting, so the display paces it and the page gets its turn between frames;
// the page's visibility, and the page holding the game still (its pause screen, a lost
// graphics context), stand for the background.
//
// Phones announce the background through an SDL event watch, which may run on
// another thread. The game is only ever touched on the thread that runs the loop:
// the watch hands the transition over and waits, for a bounded time, until the
// loop has paused the game (and so saved it).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/core/event.h"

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

    // The transitions, on the loop's thread (the platform's events, and tests).
    void EnterBackground();
    void EnterForeground();
    bool paused() const { return paused_; }

    // The shortest time a frame may take in play, so the loop runs no faster than the
    // game's requested frame rate: 0 when the display's vertical sync paces frames,
    // no rate is asked (-1, the platform default) or frames are fixed.
    static double MinFrameSeconds(int targetFrameRate, bool vsyncPaces);

    // What the event watch does: on the loop's thread the transition happens at
    // once; on another thread it is queued for the loop, and a move to the
    // background waits until the loop has paused the game, at most `backgroundWait`.
    void OnWatchedTransition(bool background);
    std::chrono::milliseconds backgroundWait{2000};

  private:
    bool PumpEvents();
    void FollowPage();
    void RunQueuedTransitions();
    // Applies the game's display requests (Platform::display); returns the frame's
    // minimum duration.
    double ApplyDisplaySettings(bool fixedFrameTime);

    World& world_;
    Window* window_;
    SdlInput* input_;
    unsigned long loopThread_;
    bool paused_ = false;
    bool resumed_ = false;     // the next frame's duration restarts from now
    bool pageHidden_ = false;  // the web page is hidden (always false on the desktop)
    int appliedVSync_ = -1;    // the vertical-sync request last passed to the window

    // Transitions posted from other threads, and how many of them the loop has run.
    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::deque<bool> queued_;
    std::uint64_t posted_ = 0;
    std::uint64_t handled_ = 0;
    bool pausedForWatch_ = false;  // paused_, as last seen under the queue's lock

    Subscription milestones_;  // passes the game's milestones on to the web page
};

}  // namespace engine
