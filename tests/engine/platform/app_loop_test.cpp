/*
 * Drives AppLoop with SDL's event queue, mostly without a wall clock, and checks when a run ends,
 * when the world is paused and which time is counted. Fixed options make a frame one sixtieth of a
 * second, so expected times follow from the frame count; the hitch test uses measured frames
 * instead. SDL_PushEvent calls event watches before it returns, so a pushed background event can
 * pause the world before a frame runs. One test pushes from a second thread, where the watch has
 * to wait for the loop's thread.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

class PauseJournal : public Component {
  public:
    explicit PauseJournal(std::vector<std::string>& j) : journal(&j) {}
    std::vector<std::string>* journal;
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
};

AppLoopOptions Fixed(std::optional<std::int64_t> maxFrames,
                     std::function<bool(std::int64_t)> afterFrame = {}) {
    AppLoopOptions o;
    o.fixedFrameTime = true;
    o.maxFrames = maxFrames;
    o.afterFrame = std::move(afterFrame);
    return o;
}

// The loop is a local of the test body, so it is gone before TearDown shuts SDL down. A failed
// SDL_Init is fatal in SetUp, and the body is then skipped.
struct SdlEvents : ::testing::Test {
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(SdlEvents, FixedFramesStopAtTheLimitOrAtQuit) {
    World world;
    AppLoop loop(world, nullptr, nullptr);
    EXPECT_EQ(loop.Run(Fixed(7)), 7);
    EXPECT_NEAR(world.time().unscaledTime, 7.0 / 60.0, 1e-6);

    int frames = 0;
    // Returning false ends the run, and the frame just finished still counts: true after frames
    // one and two, false after the third, so Run returns 3 out of 100.
    const auto stopAtThree = [&](std::int64_t) { return ++frames < 3; };
    EXPECT_EQ(loop.Run(Fixed(100, stopAtThree)), 3);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(loop.Run(Fixed(100)), 0) << "a closing window ends the loop";
    world.RequestQuit();
    EXPECT_EQ(loop.Run(Fixed(std::nullopt)), 0);
}

TEST_F(SdlEvents, BackgroundPausesOnceAndTheWatchSeesPhoneEvents) {
    World world;
    std::vector<std::string> journal;
    world.CreateObject("j").AddComponent<PauseJournal>(journal);
    AppLoop loop(world, nullptr, nullptr);
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&background);  // the watch reacts as the event is queued
    EXPECT_TRUE(loop.paused());
    // The watch has already paused the world, so this second call must not reach the component
    // again; the journal below allows one pause only.
    loop.EnterBackground();
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&foreground);
    EXPECT_FALSE(loop.paused());
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(loop.Run(Fixed(2)), 2);
}

TEST(AppLoopPacing, TheRequestedFrameRateBoundsFramesUnlessVSyncPacesThem) {
    struct Case {
        int targetFrameRate;
        bool vsync;
        double minSeconds;
    };
    // A cap of 60 gives 1/60 s and 30 gives 1/30 s. Zero means no minimum, either because vsync
    // already paces the frames or because -1 sets no rate.
    const Case cases[] = {{60, false, 1.0 / 60}, {30, false, 1.0 / 30}, {60, true, 0.0}, {-1, false, 0.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AppLoop::MinFrameSeconds(c.targetFrameRate, c.vsync), c.minSeconds)
            << c.targetFrameRate << (c.vsync ? " with" : " without") << " vsync";
    }
}

// Records on which thread the pause ran and whether the poster was still waiting.
class PauseThread : public Component {
  public:
    // Not atomic, so it is written before the flag: whoever sees paused as true can also read the
    // thread id.
    std::thread::id pausedOn;
    std::atomic<bool> paused{false};
    void OnApplicationPause(bool p) override {
        if (p) {
            pausedOn = std::this_thread::get_id();
            paused = true;
        }
    }
};

TEST_F(SdlEvents, ABackgroundEventFromAnotherThreadIsHandledOnTheLoopsThreadBeforeTheWatchReturns) {
    World world;
    auto& probe = world.CreateObject("p").AddComponent<PauseThread>();
    AppLoop loop(world, nullptr, nullptr);
    loop.backgroundWait = std::chrono::minutes(5);  // a loaded machine must not fail the test
    std::atomic<bool> pausedWhenTheWatchReturned{false};
    std::thread system([&] {
        SDL_Event background{};
        background.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&background);
        pausedWhenTheWatchReturned = probe.paused.load();
    });
    // There is no frame limit, so the callback must end the run once the pause has reached the
    // probe. The loop has to keep running on this thread meanwhile, as the pushing thread waits
    // for it.
    loop.Run(Fixed(std::nullopt, [&](std::int64_t) { return !probe.paused; }));
    system.join();
    EXPECT_TRUE(probe.paused);
    EXPECT_EQ(probe.pausedOn, std::this_thread::get_id());
    EXPECT_TRUE(pausedWhenTheWatchReturned) << "the save must be done before the system freezes the process";
    EXPECT_TRUE(loop.paused());
}

TEST_F(SdlEvents, TimeInTheBackgroundCountsAsRealTime) {
    World world;
    auto wall = std::make_unique<ManualUtcClock>(1'000'000);
    // The platform takes ownership below, so this reference is what still moves the clock
    // afterwards.
    ManualUtcClock& clock = *wall;
    Platform& platform = world.Get<Platform>();
    platform.utcClock = std::move(wall);
    AppLoop loop(world, nullptr, nullptr);
    loop.Run(Fixed(60));
    EXPECT_NEAR(platform.realtimeSinceStartup(), 1.0, 1e-6);
    loop.EnterBackground();
    clock.Advance(3600);
    EXPECT_NEAR(platform.realtimeSinceStartup(), 3601.0, 1e-6) << "counted while still away";
    loop.EnterForeground();
    loop.Run(Fixed(30));
    // 60 frames give 1 s, the absence 3600 s and 30 more frames 0.5 s, so the absence must not be
    // added again on return.
    EXPECT_NEAR(platform.realtimeSinceStartup(), 3601.5, 1e-6);
}

TEST_F(SdlEvents, AFrameLongerThanTheGameMayStepStillCountsAsRealTime) {
    World world;
    AppLoop loop(world, nullptr, nullptr);
    AppLoopOptions played;  // measured frames, as in play
    played.maxFrames = 2;
    played.afterFrame = [](std::int64_t frame) {
        if (frame == 1) {
            SDL_Delay(400);  // a hitch: the next frame is clamped to a quarter second
        }
        return true;
    };
    // Two clocks are compared: game time may grow by at most kMaxFrameSeconds a frame, while real
    // time must include the whole 0.4 s delay.
    loop.Run(played);
    EXPECT_LE(world.time().unscaledTime, 2 * AppLoop::kMaxFrameSeconds + 1e-6);
    EXPECT_GE(world.Get<Platform>().realtimeSinceStartup(), 0.4);
}

}  // namespace
}  // namespace engine
