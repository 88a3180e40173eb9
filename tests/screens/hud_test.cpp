#include <gtest/gtest.h>

#include <cmath>

#include <map>
#include <set>
#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/objects/collectible_key.h"
#include "game/vehicle/player_controller.h"
#include "screens/hud/versus.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

GamePanel& Hud(ScreensWorld& w) {
    return w.ui().GetPanel<GamePanel>();
}

TEST(Hud, ShowsTheLevelTitleFromTheLevelsDone) {
    ScreensWorld w;
    ApplicationManager::datas().SetTotalLevelDoneCount(10);
    w.Play();
    EXPECT_EQ(Hud(w).m_levelText->text(), "LEVEL 11");
}

TEST(Hud, AWonLevelStoresItsKeysCappedAtThreeAndALostOneNone) {
    struct Case {
        std::int32_t saved, collected;
        bool win;
        std::int32_t stored;
    };
    for (const Case c : {Case{0, 1, true, 1}, Case{2, 1, true, 3}, Case{2, 2, true, 3}, Case{3, 1, true, 3},
                         Case{1, 2, false, 1}}) {
        ScreensWorld w;
        ApplicationManager::datas().SetKeyCount(c.saved);
        w.Play();
        w.game().level()->keyCollected = c.collected;
        c.win ? w.game().LevelWon() : w.game().LevelFailed();
        w.Frames(2);
        EXPECT_EQ(ApplicationManager::datas().keyCount(), c.stored)
            << c.saved << " saved, " << c.collected << " collected, " << (c.win ? "won" : "lost");
    }
}

TEST(Hud, ACollectedKeyLightsTheNextIconAndNoneBeyondTheLast) {
    ScreensWorld w;
    ApplicationManager::datas().SetKeyCount(2);
    w.Play();
    GamePanel& hud = Hud(w);
    EXPECT_TRUE(hud.m_hudKeys[1]->visible());
    EXPECT_FALSE(hud.m_hudKeys[2]->visible());
    // The level counts the key on the same notification.
    CollectibleKey::onKeyCollected.Invoke();
    w.Seconds(1.f);
    EXPECT_TRUE(hud.m_hudKeys[2]->visible());
    CollectibleKey::onKeyCollected.Invoke();  // a fourth key has no icon: nothing breaks
    w.Seconds(1.f);
}

TEST(Hud, TheTutorialShowsAfterTheIdleTimeInPlayOnly) {
    ScreensWorld w;
    w.Play();  // 0.6 s after the panel's show
    GamePanel& hud = Hud(w);
    const float idle = hud.m_timeWithoutInputToTutorial;
    ASSERT_GT(idle, 1.2f);
    w.Seconds(idle - 1.2f);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    w.Seconds(1.f);
    EXPECT_TRUE(hud.m_tutorialFade->IsVisible());

    // Outside play the timer stands still.
    ScreensWorld paused;
    paused.Play();
    paused.game().SetGameState(GameManager::GameState::EndGame);
    const float left = Hud(paused).tutorialTimer();
    paused.Seconds(idle + 1.f);
    EXPECT_FLOAT_EQ(Hud(paused).tutorialTimer(), left);
    EXPECT_FALSE(Hud(paused).m_tutorialFade->IsVisible());
}

// A finger pressed on the right of `centre`, then moving three quarters of a turn around it.
void Circle(ScreensWorld& w, engine::Vec2 centre, bool counterClockwise) {
    constexpr int kSteps = 12;
    w.fingers().Press(0, centre + engine::Vec2(90.f, 0.f));
    for (int i = 1; i <= kSteps; ++i) {
        const float a = (counterClockwise ? 1.f : -1.f) * static_cast<float>(i) / kSteps * 4.7f;
        w.fingers().Move(0, centre + 90.f * engine::Vec2(std::cos(a), std::sin(a)), i);
    }
    w.Frames(kSteps + 2);
}

TEST(Hud, CirclingTheWheelSteersTheCarOneWayOrTheOtherAndTheLeverSetsTheSpeed) {
    ScreensWorld w;
    w.Play();
    w.Seconds(1.5f);  // the driving camera has blended in
    GamePanel& hud = Hud(w);
    PlayerController& car = *w.game().level()->m_player;
    const engine::Vec2 wheel = hud.steering().m_wheelPos;
    const engine::RectTransform& area = engine::RequireRectTransform(hud.m_slideArea->object());
    ASSERT_TRUE(area.ContainsScreenPoint(wheel)) << "the steering area covers the dashboard's wheel";

    Circle(w, wheel, true);
    EXPECT_LT(car.turnRatio, -0.5f) << "counter-clockwise steers left";
    w.fingers().Release(0, wheel + engine::Vec2(90.f, 0.f));
    w.Seconds(2.f);
    EXPECT_NEAR(car.turnRatio, 0.f, 0.02f) << "let go, the wheel returns to centre";

    Circle(w, wheel, false);
    EXPECT_GT(car.turnRatio, 0.5f) << "clockwise steers right";
    w.fingers().Release(0, wheel + engine::Vec2(90.f, 0.f));
    w.Frames(2);

    const engine::RectTransform& lever =
        engine::RequireRectTransform(InputControllers::InputManager::singleton()->m_leverArea->object());
    // The lever stands on its base low in its area: a finger high in the area that swings
    // right turns it clockwise, slower; back left, faster. The touch itself changes nothing.
    const float before = car.targetSpeed;
    w.fingers().Press(0, engine::ScreenPointOf(lever, {0.5f, 0.9f}));
    w.Frames(2);
    EXPECT_FLOAT_EQ(car.targetSpeed, before) << "a touch on the lever leaves the speed";
    for (int i = 1; i <= 4; ++i) {
        w.fingers().Move(0, engine::ScreenPointOf(lever, {0.5f + 0.1f * static_cast<float>(i), 0.9f}));
        w.Frames(1);
    }
    w.Frames(2);
    const float slower = car.targetSpeed;
    EXPECT_LT(slower, before - 1.f) << "swung clockwise";
    for (int i = 1; i <= 6; ++i) {
        w.fingers().Move(0, engine::ScreenPointOf(lever, {0.9f - 0.1f * static_cast<float>(i), 0.9f}));
        w.Frames(1);
    }
    w.Frames(2);
    EXPECT_GT(car.targetSpeed, slower + 1.f) << "swung back counter-clockwise";
    w.fingers().Release(0, engine::ScreenPointOf(lever, {0.3f, 0.9f}));
}

TEST(Hud, APressOnTheSteeringAreaHidesTheTutorialAndRestartsTheIdleTime) {
    ScreensWorld w;
    w.Play();
    GamePanel& hud = Hud(w);
    const float idle = hud.m_timeWithoutInputToTutorial;
    w.Seconds(idle);
    ASSERT_TRUE(hud.m_tutorialFade->IsVisible());
    const engine::RectTransform& area = engine::RequireRectTransform(hud.m_slideArea->object());
    w.fingers().Tap(0, engine::ScreenPointOf(area, {0.3f, 0.5f}));
    w.Frames(3);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    w.Seconds(idle - 0.5f);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    w.Seconds(1.f);
    EXPECT_TRUE(hud.m_tutorialFade->IsVisible());
}

TEST(Nicknames, OneNamePerLineAndAFallbackForAMissingOrEmptyList) {
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> names;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"Ada\nBo\n", {"Ada", "Bo"}, false},
        {"Ada\r\nBo", {"Ada", "Bo"}, false},
        {"\n\n", {NicknameGenerator::kFallbackNickname}, true},
        {std::nullopt, {NicknameGenerator::kFallbackNickname}, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        NicknameGenerator::InitFrom(c.text);
        EXPECT_EQ(NicknameGenerator::NickNames(), c.names);
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
    NicknameGenerator::Reset();
    EXPECT_GE(NicknameGenerator::NickNames().size(), 200u) << "the shipped list";
    NicknameGenerator::Reset();
}

TEST(Versus, RanksOfThePlayerAndAnOpponentAroundIt) {
    EXPECT_EQ(PlayerRankText(0), "Rank 1");
    engine::Random random;
    random.Seed(3);
    std::map<std::string, int> seen;
    for (int i = 0; i < 700; ++i) {
        seen[OpponentRankText(0, random)] += 1;
    }
    EXPECT_EQ(seen.size(), 4u) << "ranks 1 to 4 at the first level";
    EXPECT_NEAR(seen["Rank 1"] / 700.0, 4.0 / 7.0, 0.06);
    std::set<std::string> around;
    for (int i = 0; i < 300; ++i) {
        around.insert(OpponentRankText(10, random));
    }
    EXPECT_EQ(around, (std::set<std::string>{"Rank 8", "Rank 9", "Rank 10", "Rank 11", "Rank 12", "Rank 13",
                                             "Rank 14"}));
}

}  // namespace
}  // namespace Zorvan::Content::test
