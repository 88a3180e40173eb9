/*
 * Plays levels and checks that the HUD follows them: title, keys, tutorial, wheel and lever,
 * coins, scores and progress. Saved data is set before Play, so that the HUD starts from it; the
 * tests then act through the game manager, the key notification or simulated fingers, and run
 * frames before reading the widgets. Further tests cover the launch fade, the confetti after a
 * win, the nickname list and the rank texts. The nickname list is shared static state, so its test
 * puts it back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <map>
#include <set>
#include "app/application_manager.h"
#include "app/save/game_datas.h"
#include "content/levels/course_info.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera_component.h"
#include "game/fx/fx_manager.h"
#include "game/fx/launch_game_fade.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/objects/collectible_key.h"
#include "game/vehicle/player_controller.h"
#include "game/view/particle_effect.h"
#include "screens/hud/circular_fever_gauge.h"
#include "screens/hud/versus.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

GamePanel& Hud(ScreensWorld& w) {
    return w.ui().GetPanel<GamePanel>();
}

TEST(Hud, ShowsTheLevelTitleFromTheLevelsDone) {
    // The title is the saved count plus one. The largest 32-bit count must give 2147483648, so the
    // sum has to be made in a wider type or it would overflow.
    const std::pair<std::int32_t, const char*> cases[] = {
        {10, "LEVEL 11"}, {std::numeric_limits<std::int32_t>::max(), "LEVEL 2147483648"}};
    for (const auto& [done, title] : cases) {
        ScreensWorld w;
        ApplicationManager::datas().SetTotalLevelDoneCount(done);
        w.Play();
        EXPECT_EQ(Hud(w).m_levelText->text(), title);
    }
    // A level jumped to by its index shows its own number, whatever the saved count.
    ScreensWorld jumped;
    // The index counts from zero, so index 4 is titled LEVEL 5 and the gauge runs from 5 to 6. The
    // ten frames let the level load before play starts.
    jumped.game().LoadLevelWithIndex(4);
    jumped.Frames(10);
    jumped.Play();
    EXPECT_EQ(Hud(jumped).m_levelText->text(), "LEVEL 5");
    EXPECT_EQ(Hud(jumped).shownProgressFrom(), "5");
    EXPECT_EQ(Hud(jumped).shownProgressTo(), "6");
}

TEST(Hud, AWonLevelStoresItsKeysCappedAtThreeAndALostOneNone) {
    struct Case {
        std::int32_t saved, collected;
        bool win;
        std::int32_t stored;
    };
    // A win stores the saved and collected keys together, at most three: 2 and 1 give 3, and 2 and
    // 2 also give 3. After a loss the saved 1 stays 1, although two were collected.
    for (const Case c : {Case{0, 1, true, 1}, Case{2, 1, true, 3}, Case{2, 2, true, 3}, Case{3, 1, true, 3},
                         Case{1, 2, false, 1}}) {
        ScreensWorld w;
        ApplicationManager::datas().SetKeyCount(c.saved);
        w.Play();
        // Writes the level's own count directly, so the case does not depend on driving over keys.
        w.game().level()->keyCollected = c.collected;
        c.win ? w.game().LevelWon() : w.game().LevelFailed();
        w.Frames(2);
        EXPECT_EQ(ApplicationManager::datas().keyCount(), c.stored)
            << c.saved << " saved, " << c.collected << " collected, " << (c.win ? "won" : "lost");
    }
}

TEST(Hud, ACollectedKeyLightsTheNextIconAndNoneBeyondTheLast) {
    ScreensWorld w;
    // Two saved keys light icons 0 and 1 as play starts, which leaves icon 2 for the key collected
    // below.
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
    // Keeps the wait below positive; with a shorter idle time the steps of this test would make no
    // sense.
    ASSERT_GT(idle, 1.2f);
    // With an idle time of 3 s, Play has used 0.6 and this adds 1.8, so 2.4 s have passed and the
    // tutorial is still hidden. The next second brings it to 3.4 and the tutorial shows.
    w.Seconds(idle - 1.2f);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    w.Seconds(1.f);
    EXPECT_TRUE(hud.m_tutorialFade->IsVisible());

    // Outside play the timer stands still.
    ScreensWorld paused;
    paused.Play();
    paused.game().SetGameState(GameManager::GameState::EndGame);
    // Read after the state change, so any time that still counted down would show up as a
    // difference. The wait is longer than the whole idle time, so a running timer would also have
    // brought up the tutorial.
    const float left = Hud(paused).tutorialTimer();
    paused.Seconds(idle + 1.f);
    EXPECT_FLOAT_EQ(Hud(paused).tutorialTimer(), left);
    EXPECT_FALSE(Hud(paused).m_tutorialFade->IsVisible());
}

TEST(Hud, TheTutorialLeavesWithTheLevelEndAndComesBackAfterARevive) {
    ScreensWorld w;
    w.Play();
    GamePanel& hud = Hud(w);
    const float idle = hud.m_timeWithoutInputToTutorial;
    w.Seconds(idle);
    ASSERT_TRUE(hud.m_tutorialFade->IsVisible());
    w.game().LevelFailed();
    w.Frames(2);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible()) << "not over the lose popup";
    // Longer than a full idle time, to prove that the tutorial stays away after the loss and is
    // not just hidden for a moment.
    w.Seconds(idle + 1.f);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    hud.Revive();
    // Nobody steers: the car is held standing, so that it stays in play.
    w.game().level()->player()->targetSpeed = 0.f;
    w.Seconds(idle + 1.f);
    // Checked first, because a level that had ended in the meantime would hide the tutorial for
    // another reason.
    ASSERT_EQ(w.game().gameState(), GameManager::GameState::InGame);
    EXPECT_TRUE(hud.m_tutorialFade->IsVisible()) << "idle again in play";
}

// A finger pressed on the right of `centre`, then moving three quarters of a turn around it.
void Circle(ScreensWorld& w, engine::Vec2 centre, bool counterClockwise) {
    // Twelve steps over 4.7 radians, about 269 degrees, make some 22 degrees each. Steps this
    // small leave no doubt which way the finger turns; one large jump could be read either way
    // round.
    constexpr int kSteps = 12;
    w.fingers().Press(0, centre + engine::Vec2(90.f, 0.f));
    for (int i = 1; i <= kSteps; ++i) {
        const float a = (counterClockwise ? 1.f : -1.f) * static_cast<float>(i) / kSteps * 4.7f;
        // The last argument gives each move its own step, and no frame runs inside the loop, so
        // the frames after it play the moves out one by one. The finger is still down on return,
        // and the caller has to release it.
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
    // Read only after the camera blend, since the wheel's place on the screen depends on the
    // driving camera.
    const engine::Vec2 wheel = hud.steering().m_wheelPos;
    const engine::RectTransform& area = engine::RequireRectTransform(hud.m_slideArea->object());
    ASSERT_TRUE(area.ContainsScreenPoint(wheel)) << "the steering area covers the dashboard's wheel";

    Circle(w, wheel, true);
    EXPECT_LT(car.turnRatio, -0.5f) << "counter-clockwise steers left";
    w.fingers().Release(0, wheel + engine::Vec2(90.f, 0.f));
    // The wheel must be back at the centre before the second circle, so that the turn to the right
    // is measured from rest and not against what is left of the first.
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
    // The finger goes from the middle to 0.6, 0.7, 0.8 and 0.9 of the width with a frame after
    // each move, so the lever follows a swing and not a jump.
    for (int i = 1; i <= 4; ++i) {
        w.fingers().Move(0, engine::ScreenPointOf(lever, {0.5f + 0.1f * static_cast<float>(i), 0.9f}));
        w.Frames(1);
    }
    w.Frames(2);
    const float slower = car.targetSpeed;
    EXPECT_LT(slower, before - 1.f) << "swung clockwise";
    // Carries on from 0.9, where the finger still rests, through 0.8 down to 0.3. It passes the
    // starting point, so the swing back is longer than the one that slowed the car.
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
    // Play has already used part of the idle time, so waiting for all of it is enough to bring the
    // tutorial up.
    w.Seconds(idle);
    ASSERT_TRUE(hud.m_tutorialFade->IsVisible());
    const engine::RectTransform& area = engine::RequireRectTransform(hud.m_slideArea->object());
    w.fingers().Tap(0, engine::ScreenPointOf(area, {0.3f, 0.5f}));
    w.Frames(3);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    // If the tap had not restarted the timer, the tutorial could be back by now. Half a second is
    // still missing here, and the second added below goes past it.
    w.Seconds(idle - 0.5f);
    EXPECT_FALSE(hud.m_tutorialFade->IsVisible());
    w.Seconds(1.f);
    EXPECT_TRUE(hud.m_tutorialFade->IsVisible());
}

// The car drives itself at the start speed down level 1's opening straight, through its
// first run of coins.
TEST(Hud, CoinsScoresAndTheProgressGaugeFollowThePlay) {
    ScreensWorld w;
    ApplicationManager::datas().SetTotalLevelDoneCount(3);
    w.Play();
    GamePanel& hud = Hud(w);
    EXPECT_EQ(hud.m_levelText->text(), "LEVEL 4");
    EXPECT_EQ(hud.shownProgressFrom(), "4");
    EXPECT_EQ(hud.shownProgressTo(), "5");
    EXPECT_EQ(hud.shownCoins(), 0u);
    EXPECT_EQ(hud.shownPlayerScore(), 0);
    EXPECT_EQ(hud.shownRivalScore(), 0);

    const Level& level = *w.game().level();
    const CourseInfo& course = *level.object().GetComponent<CourseInfo>();
    // The course counts as ending at its nearest finish, or at the end of its line if it has none;
    // ends of other kinds are ignored.
    float finish = course.line->length();
    for (const EndDesc& e : course.desc->ends) {
        if (e.kind == EndKind::Finish) {
            finish = std::min(finish, e.place.at);
        }
    }
    const float spawn = course.desc->car.at;
    float lastProgress = 0.f;
    for (int second = 0; second < 4; ++second) {
        // The play state is asserted each second, because a crash or an early end would make the
        // comparison below meaningless.
        w.Seconds(1.f);
        ASSERT_EQ(w.game().gameState(), GameManager::GameState::InGame);
        const float along = course.line->ClosestDistance(level.m_player->transform().position());
        // Progress is the share of the way from the car's start to the finish, not from the start
        // of the line. Starting at 10 with the finish at 210, a car at 60 has done 50 of 200, so
        // 0.25.
        EXPECT_NEAR(hud.shownProgress(), (along - spawn) / (finish - spawn), 0.01f)
            << "after " << second + 1 << " s";
        EXPECT_GE(hud.shownProgress(), lastProgress);
        lastProgress = hud.shownProgress();
    }
    EXPECT_GT(lastProgress, 0.05f);
    w.Seconds(1.5f);  // the counter counts up to the last coin
    ASSERT_GT(level.softCurrencyCollected, 0) << "the opening straight's coins were picked up";
    EXPECT_EQ(hud.shownCoins(), static_cast<std::uint64_t>(level.softCurrencyCollected));
    // Each coin is worth this much currency, so dividing gives back the number of coins: 40
    // collected at 5 each make 8 points.
    const std::int32_t gain = ApplicationManager::config().meta.softGainPerCollectible;
    EXPECT_EQ(hud.shownPlayerScore(), level.softCurrencyCollected / gain) << "a point per coin";
    EXPECT_GT(hud.shownRivalScore(), 0) << "the opponent scores along the course too";
    // Adding 1 while fever mode is on keeps the check true if the ring has already filled and
    // started to empty again.
    EXPECT_GT(hud.shownFeverFill() + (hud.m_circularFeverGauge->feverModeActive() ? 1.f : 0.f), 0.f)
        << "coins fill the fever ring";

    // A new level starts the widgets from nothing.
    hud.OnClickHomeBtn();
    w.Seconds(3.f);
    // The same HUD panel is used for the second level, so whatever it kept from the first would
    // show here. Progress is only held below 0.02, not at zero, because the car already rolls
    // during Play.
    w.Play();
    EXPECT_EQ(hud.shownCoins(), 0u);
    EXPECT_EQ(hud.shownRivalScore(), 0);
    EXPECT_LT(hud.shownProgress(), 0.02f);
}

TEST(Effects, TheStartIsHiddenUntilTheLevelIsInPlace) {
    GameWorld start;
    // Found and checked before the first frame, since the fade has to cover the screen from the
    // very start.
    const LaunchGameFade* fade = start.world->FindObjectOfType<LaunchGameFade>();
    ASSERT_NE(fade, nullptr) << "the main scene holds the launch fade";
    EXPECT_TRUE(fade->object().activeInHierarchy());
    EXPECT_FLOAT_EQ(fade->m_img->color().a, 1.f);
    start.Frames(90);
    EXPECT_NE(GameManager::Instance()->level(), nullptr);
    // The pointer is used again here, so the fade must be switched off when it is done and not
    // destroyed.
    EXPECT_FALSE(fade->object().activeSelf()) << "gone once the level is loaded";
}

TEST(Effects, AWinRainsConfettiBeforeTheCamera) {
    ScreensWorld w;
    w.Play();
    engine::Object& camera = engine::CameraComponent::main(*w.world)->object();
    // Makes sure that the burst found below comes from the win and was not there before.
    EXPECT_EQ(camera.Find("ConfettiBurst"), nullptr);
    w.game().LevelWon();
    w.Frames(2);
    engine::Object* burst = camera.Find("ConfettiBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->GetComponent<ParticleEffect>()->isPlaying());
    w.Seconds(FXManager::kConfettiLifetime + 0.5f);
    // Looked up by name again, because the earlier pointer must not be used once the burst has
    // been removed.
    EXPECT_EQ(camera.Find("ConfettiBurst"), nullptr) << "removed once it has rained down";
}

TEST(Nicknames, OneNamePerLineAndAFallbackForAMissingOrEmptyList) {
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> names;
        bool logged;
    };
    // Both kinds of line ending are accepted, and a newline at the end adds no empty name. A list
    // of blank lines and a missing one each give the single fallback name and must leave a log
    // entry.
    const std::vector<Case> cases = {
        {"Ada\nBo\n", {"Ada", "Bo"}, false},
        {"Ada\r\nBo", {"Ada", "Bo"}, false},
        {"\n\n", {NicknameGenerator::kFallbackNickname}, true},
        {std::nullopt, {NicknameGenerator::kFallbackNickname}, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a message from one is not counted in the next.
        engine::LogCapture log;
        NicknameGenerator::InitFrom(c.text);
        EXPECT_EQ(NicknameGenerator::NickNames(), c.names);
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
    // Drops the list of the last case, so that the shipped one is read; the second reset leaves
    // nothing behind for later tests.
    NicknameGenerator::Reset();
    EXPECT_GE(NicknameGenerator::NickNames().size(), 200u) << "the shipped list";
    NicknameGenerator::Reset();
}

TEST(Versus, RanksOfThePlayerAndAnOpponentAroundIt) {
    EXPECT_EQ(PlayerRankText(0), "Rank 1");
    engine::Random random;
    // A fixed seed makes the draws, and so the shares checked below, the same on each run.
    random.Seed(3);
    std::map<std::string, int> seen;
    for (int i = 0; i < 700; ++i) {
        seen[OpponentRankText(0, random)] += 1;
    }
    EXPECT_EQ(seen.size(), 4u) << "ranks 1 to 4 at the first level";
    // The opponent is drawn from three ranks below the player's to three above, seven equally
    // likely values. For a player at rank 1 the lower three are raised to 1, so four of the seven
    // give Rank 1, about 400 of the 700 draws.
    EXPECT_NEAR(seen["Rank 1"] / 700.0, 4.0 / 7.0, 0.06);
    std::set<std::string> around;
    // A player with 10 levels done has rank 11, far enough from 1 that nothing is raised: 8 to 14
    // must all turn up. With 300 draws over seven values, missing one is very unlikely.
    for (int i = 0; i < 300; ++i) {
        around.insert(OpponentRankText(10, random));
    }
    EXPECT_EQ(around, (std::set<std::string>{"Rank 8", "Rank 9", "Rank 10", "Rank 11", "Rank 12", "Rank 13",
                                             "Rank 14"}));
}

}  // namespace
}  // namespace Zorvan::Content::test
