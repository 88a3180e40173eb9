#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/platform/app_loop.h"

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
    loop.EnterBackground();
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&foreground);
    EXPECT_FALSE(loop.paused());
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(loop.Run(Fixed(2)), 2);
}

}  // namespace
}  // namespace engine
