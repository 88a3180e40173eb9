/*
 * Steps a game manager through frames to check which level index it picks, how a load spreads over
 * frames, what overlapping or failed loads leave, and how wins, losses, states and cameras behave.
 * Each case but the index table runs on GameFixture, where every level built from CatalogLevels
 * appends its template index to instantiations, so that vector records the build order. The usual
 * path is to set the progression in datas, create the manager, run Frames, then compare
 * instantiations with the onLevelLoaded count. The progression has to be set before the load that
 * should read it.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "tests/game/game_fixture.h"

namespace Zorvan {
namespace {

using test::GameFixture;
using State = GameManager::GameState;

// The replay rows fit skip + done % (levels - skip): with 10 levels, 3 skipped and 8 replays done,
// that is 3 + 8 % 7 = 4. Once skip reaches the level count the divisor would be zero or negative,
// so those rows expect a skip of 0, as in 0 + 3 % 5 = 3 for a skip of 7.
TEST(GameManagerChoice, CampaignInOrderThenTheLevelsAfterTheOnboardingInALoop) {
    struct Case {
        int levels, progression, skip, postGameDone, expected;
    };
    const Case cases[] = {
        {10, 0, 3, 0, 0},  {10, 9, 3, 5, 9},  // the campaign ignores the replay count
        {10, 10, 3, 0, 3}, {10, 10, 3, 6, 9}, {10, 10, 3, 7, 3},
        {10, 10, 3, 8, 4}, {5, 5, 0, 4, 4},   {5, 5, 0, 5, 0},  // nothing skipped: every level replays
        {5, 5, 5, 0, 0},   {5, 5, 7, 3, 3},                     // a skip count of L or more replays from 0
        {5, 5, 4, 3, 4},                                        // only the last level is left to replay
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::ChooseLevelIndex(c.levels, c.progression, c.skip, c.postGameDone), c.expected)
            << "L=" << c.levels << " p=" << c.progression << " s=" << c.skip << " d=" << c.postGameDone;
    }
}

TEST_F(GameFixture, TheLevelLoadsOverThreeFramesAndTwoRequestsInOneFrameLoadOnce) {
    CatalogLevels(2);
    int loaded = 0;
    engine::Subscription s = GameManager::onLevelLoaded.Subscribe([&] { ++loaded; });
    GameManager& gm = CreateManager();
    EXPECT_EQ(GameManager::Instance(), &gm);

    Frames(1);  // start: the load begins and waits a frame
    EXPECT_TRUE(gm.inLoading());
    EXPECT_TRUE(instantiations.empty());
    Frames(1);  // the level is instantiated, its hooks run
    EXPECT_EQ(instantiations, std::vector<int>{0});
    ASSERT_NE(gm.level(), nullptr);
    // The level exists one frame before it is announced, so level() can be non-null while
    // onLevelLoaded has not fired yet.
    EXPECT_EQ(loaded, 0);
    Frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(gm.inLoading());
    EXPECT_EQ(gm.gameState(), State::InMenu) << "loading leaves the state alone";

    // Three screens closing in the same frame, and one more while that load runs.
    Level* first = gm.level();
    engine::Ref<engine::Object> firstRoot(&first->object());
    datas->SetLevelProgression(1);
    gm.SetTargetLevelAndLoadLevel();
    gm.SetTargetLevelAndLoadLevel();
    gm.SetTargetLevelAndLoadLevel();
    Frames(1);
    EXPECT_FALSE(firstRoot) << "the current level goes first";
    // This request lands in the middle of the running load and is dropped, so the two frames below
    // still finish the load of level 1.
    gm.SetTargetLevelAndLoadLevel();
    Frames(2);
    EXPECT_EQ(instantiations, (std::vector<int>{0, 1}));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(gm.currentLevelIndex(), 1);

    // Without the guard and past the end of the list: the index is kept, the template wraps.
    gm.LoadLevelWithIndex(5);
    Frames(3);
    EXPECT_EQ(gm.currentLevelIndex(), 5);
    EXPECT_EQ(instantiations.back(), 1);
}

TEST_F(GameFixture, AFailedLoadIsReportedAndLeavesTheNextRequestFree) {
    CatalogLevels(2);
    // A progression of -1 is below the level count, so it is taken as a campaign index and reaches
    // the loader unchanged.
    datas->SetLevelProgression(-1);
    int loaded = 0;
    engine::Subscription s = GameManager::onLevelLoaded.Subscribe([&] { ++loaded; });
    GameManager& gm = CreateManager();
    Frames(3);
    EXPECT_FALSE(gm.inLoading()) << "the failure clears its flag";
    EXPECT_EQ(gm.level(), nullptr);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(
        log.texts(engine::LogLevel::Error),
        std::vector<std::string>{"GameManager - the level -1 cannot be loaded: the index is outside 0..1"});

    // SetTargetLevelAndLoadLevel is ignored while a load is running, so level 1 gets built here
    // only because the failure cleared the flag.
    datas->SetLevelProgression(1);
    gm.SetTargetLevelAndLoadLevel();
    Frames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(instantiations, std::vector<int>{1});

    // A direct load is guarded too: a request made while it runs is ignored.
    gm.LoadLevelWithIndex(0);
    EXPECT_TRUE(gm.inLoading());
    // The progression is still 1, so a request that got through would show up as another 1 in
    // instantiations.
    gm.SetTargetLevelAndLoadLevel();
    Frames(3);
    EXPECT_EQ(instantiations, (std::vector<int>{1, 0}));
    EXPECT_EQ(loaded, 2);
}

// Unlike SetTargetLevelAndLoadLevel, a LoadLevelWithIndex call does not give way to a running
// load: the newer call takes over, and a level the older one has already built must go.
TEST_F(GameFixture, ADirectLoadDuringAnotherReplacesItWithOneLevelAlive) {
    CatalogLevels(3);
    int loaded = 0;
    engine::Subscription s = GameManager::onLevelLoaded.Subscribe([&] { ++loaded; });
    GameManager& gm = CreateManager();
    Frames(3);
    ASSERT_EQ(loaded, 1);
    // Both in one frame, then one more once the second has built its level but before
    // it is announced.
    gm.LoadLevelWithIndex(0);
    gm.LoadLevelWithIndex(1);
    Frames(1);
    ASSERT_EQ(instantiations.back(), 1);
    gm.LoadLevelWithIndex(2);
    Frames(3);
    // The 0 comes from the manager's own first load; the direct request for 0 was replaced before
    // it built anything.
    EXPECT_EQ(instantiations, (std::vector<int>{0, 1, 2}));
    // Three builds give two announcements, since level 1 was replaced before its own.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(gm.currentLevelIndex(), 2);
    EXPECT_EQ(world->FindObjectsOfType<Level>().size(), 1u) << "one level alive";
}

TEST_F(GameFixture, AnEmptyCatalogLoadsNothingAndASecondManagerDestroysItself) {
    int loaded = 0;
    engine::Subscription s = GameManager::onLevelLoaded.Subscribe([&] { ++loaded; });
    GameManager& gm = CreateManager();
    engine::Ref<engine::Object> second(&CreateManager().object());
    Frames(4);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(gm.inLoading());
    EXPECT_EQ(gm.level(), nullptr);
    EXPECT_FALSE(second);
    EXPECT_EQ(GameManager::Instance(), &gm);

    world->Destroy(gm.object());
    Frames(1);
    EXPECT_EQ(GameManager::Instance(), nullptr) << "the registration reads empty once destroyed";
    GameManager& next = CreateManager();
    EXPECT_EQ(GameManager::Instance(), &next);
}

TEST_F(GameFixture, StateChangesRaiseExitThenEnterAndNothingForTheSameState) {
    GameManager& gm = CreateManager();
    std::vector<std::string> events;
    engine::Subscription exit = GameManager::OnStateExit.Subscribe(
        [&](State s) { events.push_back("exit " + std::to_string(int(s))); });
    engine::Subscription enter = GameManager::OnStateEnter.Subscribe(
        [&](State s) { events.push_back("enter " + std::to_string(int(s))); });
    gm.SetGameState(State::InMenu);
    EXPECT_TRUE(events.empty());
    gm.StartGame();
    gm.SetGameState(State::InGame);
    gm.SetGameState(State::InShop);
    // The numbers are the enum values: InMenu 0, InShop 1, InGame 2. The second InGame call leaves
    // no trace between "enter 2" and "exit 2".
    EXPECT_EQ(events, (std::vector<std::string>{"exit 0", "enter 2", "exit 2", "enter 1"}));
}

TEST_F(GameFixture, WinsAdvanceTheCampaignOnceThenCountReplays) {
    CatalogLevels(5);
    datas->SetLevelProgression(4);
    Level& level = LoadedLevel();
    GameManager& gm = manager();
    ASSERT_EQ(gm.currentLevelIndex(), 4);
    (void)level;

    std::vector<bool> ends;
    engine::Subscription s = GameManager::onLevelEnd.Subscribe([&](bool won) { ends.push_back(won); });
    // A non-zero start makes the reset visible: winning the last campaign level sets the replay
    // count back to 0, so replays begin at the first level after the onboarding.
    datas->SetPostGameLevelDoneCount(7);
    gm.StartGame();
    gm.LevelWon();
    EXPECT_EQ(gm.gameState(), State::EndGame);
    EXPECT_EQ(datas->levelProgression(), 5);
    EXPECT_EQ(datas->postGameLevelDoneCount(), 0);
    EXPECT_EQ(datas->totalLevelDoneCount(), 1);
    EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::Success), 1);
    EXPECT_EQ(ends, std::vector<bool>{true});

    // The campaign is over: the onboarding level (index 0) is skipped.
    gm.SetTargetLevelAndLoadLevel();
    Frames(3);
    // One level is skipped, so with no replays done the choice is 1 + 0 % 4 = 1.
    EXPECT_EQ(gm.currentLevelIndex(), 1);
    gm.StartGame();
    gm.LevelWon();
    EXPECT_EQ(datas->levelProgression(), 5) << "a replayed level never moves the campaign";
    EXPECT_EQ(datas->postGameLevelDoneCount(), 1);
    EXPECT_EQ(datas->totalLevelDoneCount(), 2);

    gm.StartGame();
    gm.LevelFailed();
    EXPECT_EQ(gm.gameState(), State::EndGame);
    EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::Failure), 1);
    EXPECT_EQ(ends, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(datas->totalLevelDoneCount(), 2);
}

TEST_F(GameFixture, AWinIsOnDiskAtOnceAndTheCountersStopAtTheirMaximum) {
    CatalogLevels(5);
    datas->SetLevelProgression(4);
    LoadedLevel();
    GameManager& gm = manager();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    datas->SetTotalLevelDoneCount(kMax);
    gm.StartGame();
    gm.LevelWon();
    EXPECT_FALSE(datas->dirty()) << "written before any later screen runs";
    EXPECT_EQ(SavedRecord().levelProgression, 5);
    EXPECT_EQ(SavedRecord().totalLevelDoneCount, kMax) << "saturates instead of wrapping negative";

    // The load below chooses from this extreme count and stays in range: 2147483647 % 4 = 3, so
    // the index is 1 + 3 = 4.
    datas->SetPostGameLevelDoneCount(kMax);
    gm.SetTargetLevelAndLoadLevel();
    Frames(3);
    gm.StartGame();
    gm.LevelWon();
    EXPECT_EQ(SavedRecord().postGameLevelDoneCount, kMax);
}

TEST_F(GameFixture, SkippingALostCampaignLevelAdvancesLikeAWinWithoutEventOrState) {
    CatalogLevels(3);
    datas->SetLevelProgression(1);
    LoadedLevel();
    GameManager& gm = manager();
    int ends = 0;
    engine::Subscription s = GameManager::onLevelEnd.Subscribe([&](bool) { ++ends; });
    gm.StartGame();
    gm.LevelFailed();
    // Called on its own, this moves the progression and the total as a win does, but raises no
    // onLevelEnd and no success haptic. The single end counted below comes from LevelFailed.
    gm.IncreaseLevelDoneCount();
    EXPECT_EQ(datas->levelProgression(), 2);
    EXPECT_EQ(datas->postGameLevelDoneCount(), 0);
    EXPECT_EQ(datas->totalLevelDoneCount(), 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform().haptics.pulseCount(engine::HapticType::Success), 0);
}

TEST_F(GameFixture, OneCurrentCameraAtPriorityTenTheOthersDropToZero) {
    GameManager& gm = CreateManager();
    auto& a = world->CreateObject("A").AddComponent<engine::VirtualCamera>();
    auto& b = world->CreateObject("B").AddComponent<engine::VirtualCamera>();
    a.SetPriority(5);
    b.SetPriority(5);
    gm.SetCurrentVirtualCamera(&a);
    EXPECT_EQ(a.priority(), 10);
    EXPECT_EQ(b.priority(), 5) << "only the previous current camera is lowered";
    gm.SetCurrentVirtualCamera(&b);
    // The camera that loses the role gets 0, not the 5 it had before, so a priority set earlier is
    // not restored.
    EXPECT_EQ(a.priority(), 0);
    EXPECT_EQ(b.priority(), 10);
    EXPECT_EQ(gm.currentVirtualCamera(), &b);
}

}  // namespace
}  // namespace Zorvan
