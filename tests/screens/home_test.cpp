/*
 * Drives the home screen inside a running game and checks what it shows and how play starts from
 * it. Tests that change the saved data, the configuration or the slide setting go through Reshow
 * afterwards, because the panel takes these in when it is shown, not while it stands. The camera
 * test follows the hand-over from the menu shot to the driving camera and the dashboard that
 * appears with it. The progression strip is fed a level number directly, without a replay.
 */
#include <gtest/gtest.h>
#include "engine/render/camera_component.h"
#include "engine/vcam/camera_brain.h"
#include "game/camera/dashboard_view.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

#include "app/application_manager.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "tests/screens/screens_fixture.h"

namespace Zorvan::Content::test {
namespace {

MainPanel& Home(ScreensWorld& w) {
    return w.ui().GetPanel<MainPanel>();
}

// Plays and comes back home with the HUD's home button, so the home screen reads the
// saved data anew.
void Reshow(ScreensWorld& w) {
    // An ASSERT that fails here leaves only this helper, and the calling test goes on with its own
    // checks. The two seconds let the return to the home screen finish before the current panel is
    // compared.
    w.Play();
    ASSERT_TRUE(w.Press("HomeBtn"));
    w.Seconds(2.f);
    ASSERT_EQ(w.ui().currentPanel(), &w.ui().GetPanel<MainPanel>());
}

// The home screen films the level's car with its own shot; play hands over to the
// level's driving camera, which alone shows the dashboard.
TEST(Home, TheMenuCameraFramesTheCarAndPlayHandsOverToTheDrivingCamera) {
    ScreensWorld w;
    // The opening needs time to settle before the live camera is compared.
    w.Frames(120);
    MainPanel& home = Home(w);
    ASSERT_NE(home.m_mainMenuVCam.get(), nullptr);
    // The camera, the level and the dashboard are looked up once and used again after Play, so the
    // test relies on play starting in the level already loaded behind the menu.
    const engine::CameraComponent& camera = *engine::CameraComponent::main(*w.world);
    const engine::CameraBrain& brain = *camera.object().GetComponent<engine::CameraBrain>();
    EXPECT_EQ(brain.liveCamera(), home.m_mainMenuVCam.get());
    const Level& level = *w.game().level();
    const engine::Vec3 car =
        camera.WorldToScreenPoint(level.player()->transform().position() + engine::Vec3(0.f, 1.f, 0.f));
    std::printf("car at %f %f of %d %d\n", car.x, car.y, 540, 960);
    EXPECT_GT(car.z, 0.f) << "in front of the camera";
    const DashboardView& dashboard = *level.wheelTransform->parent()->GetComponent<DashboardView>();
    EXPECT_FALSE(dashboard.shown()) << "no dashboard beside the title";

    w.Play();
    // Leaves time for the hand-over between the cameras to finish before the live one is read.
    w.Seconds(3.f);
    EXPECT_EQ(brain.liveCamera(), level.m_levelVirtualCamera.get());
    EXPECT_TRUE(dashboard.shown());
    w.game().LevelWon();
    w.Frames(2);
    EXPECT_FALSE(dashboard.shown()) << "the win shot does not look through it";
}

TEST(Home, NameRankAndKeysComeFromTheSavedData) {
    struct Case {
        std::int32_t progression, keys;
        const char* rank;
        std::vector<bool> lit;
    };
    // The rank is the progression plus one, so 12 gives RANK 13. Keys light icons from the first
    // on, and five saved keys still light just the three there are.
    for (const Case& c :
         {Case{0, 0, "RANK 1", {false, false, false}}, Case{12, 2, "RANK 13", {true, true, false}},
          Case{3, 5, "RANK 4", {true, true, true}}}) {
        // A new world for each case keeps one case's panel from carrying over into the next. The
        // data is set after the world is built, so Reshow is needed for the panel to read it.
        ScreensWorld w;
        GameDatas& datas = ApplicationManager::datas();
        datas.SetLevelProgression(c.progression);
        datas.SetKeyCount(c.keys);
        datas.SetPlayerName("Ada");
        Reshow(w);
        MainPanel& home = Home(w);
        EXPECT_EQ(home.m_playerNameText->text(), "Ada");
        EXPECT_EQ(home.m_playerRankText->text(), c.rank);
        for (std::size_t i = 0; i < c.lit.size(); ++i) {
            EXPECT_EQ(home.m_keyImgArray[i]->enabled(), c.lit[i]) << c.keys << " keys, icon " << i;
        }
    }
}

TEST(Home, MenuButtonsFollowTheSettingsAndTheScreensTheSceneHas) {
    ScreensWorld w;
    MainPanel& home = Home(w);
    // The shop and the settings popup are there; VIP is off in the shipped configuration.
    EXPECT_TRUE(home.m_shopBtn->object().activeSelf());
    EXPECT_TRUE(home.m_settingsBtn->object().activeSelf());
    EXPECT_FALSE(home.m_vipBtn->object().activeSelf());
    // A reference into the live configuration, so the assignment below takes effect at the next
    // showing.
    ApplicationConfig& app = ApplicationManager::config().application;
    app.enableNoAdsPurchase = true;
    Reshow(w);
    EXPECT_TRUE(home.m_noAdsBtn->object().activeSelf());
    // The setting stays on here, so the purchase alone must hide the button.
    ApplicationManager::datas().SetNoAds(true);
    Reshow(w);
    EXPECT_FALSE(home.m_noAdsBtn->object().activeSelf()) << "bought: no more no-ads button";
}

TEST(Home, TheProgressionStripShowsThePlaceInTheWorld) {
    ScreensWorld w;
    LevelProgressionContainer& strip = *Home(w).m_levelProgressionContainer;
    // One level into the second world, whatever the configuration's world size.
    strip.UpdateProgress(strip.m_levelCountPerWorld + 1);
    const auto& fills = strip.m_fillImgArray;
    EXPECT_EQ(fills[0]->color(), strip.m_fillColors[0]) << "done";
    // Compared before any frame runs, while the current slot still has its starting colour. Once
    // time passes, the blink moves it away, as the last check shows.
    EXPECT_EQ(fills[1]->color(), strip.m_fillColors[1]) << "the one about to be played (blinking)";
    EXPECT_EQ(fills[2]->color(), strip.m_fillColors[3]);
    EXPECT_EQ(fills[3]->color(), strip.m_fillColors[3]);
    EXPECT_FLOAT_EQ(strip.m_levelLayoutElementArray[1]->preferredWidth, 50.f) << "the bonus slot is wide";
    EXPECT_FLOAT_EQ(strip.m_levelLayoutElementArray[0]->preferredWidth, 30.f);
    EXPECT_TRUE(strip.m_bonusIconGOArray[1]->activeSelf());
    EXPECT_FALSE(strip.m_bonusIconGOArray[2]->activeSelf());
    const std::size_t pictures = strip.m_worldPreviewSpriteArray.size();
    // The picture index wraps around. Being in the second world asks for pictures 1 and 2: with
    // three pictures those are used, with two they become 1 and 0.
    EXPECT_EQ(strip.m_worldPreviewImgArray[0]->sprite(), strip.m_worldPreviewSpriteArray[1 % pictures]);
    EXPECT_EQ(strip.m_worldPreviewImgArray[1]->sprite(), strip.m_worldPreviewSpriteArray[2 % pictures]);
    // The wait must not end on a whole blink cycle, or the colour would be back where it began;
    // check this value if the blink's timing changes.
    w.Seconds(0.35f);
    EXPECT_NE(fills[1]->color(), strip.m_fillColors[1]) << "the current slot blinks";
}

}  // namespace
}  // namespace Zorvan::Content::test

namespace Zorvan::Content::test {
namespace {

TEST(Home, WithTheSlideStartAHorizontalSlideStartsOneLevel) {
    ScreensWorld w;
    MainPanel& home = w.ui().GetPanel<MainPanel>();
    home.m_useSlideAreaToStart = true;
    Reshow(w);  // shown again: the slide start is armed when the showing ends
    ASSERT_TRUE(home.slideStartArmed());
    const engine::RectTransform& area = engine::RequireRectTransform(home.m_slideArea->object());
    // The points are fractions of the area: from 30% to 70% of its width at one height, so the
    // movement is purely sideways.
    engine::DragAcross(area, {0.3f, 0.6f}, {0.7f, 0.6f}, 10);
    w.Frames(14);
    EXPECT_EQ(w.ui().currentPanel(), &w.ui().GetPanel<GamePanel>());
    EXPECT_EQ(w.game().gameState(), GameManager::GameState::InGame);
    EXPECT_FALSE(home.slideStartArmed()) << "disarmed by the start: one slide, one level";
}

}  // namespace
}  // namespace Zorvan::Content::test
