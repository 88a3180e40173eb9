#include <gtest/gtest.h>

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
    w.Play();
    ASSERT_TRUE(w.Press("HomeBtn"));
    w.Seconds(2.f);
    ASSERT_EQ(w.ui().currentPanel(), &w.ui().GetPanel<MainPanel>());
}

TEST(Home, NameRankAndKeysComeFromTheSavedData) {
    struct Case {
        std::int32_t progression, keys;
        const char* rank;
        std::vector<bool> lit;
    };
    for (const Case& c :
         {Case{0, 0, "RANK 1", {false, false, false}}, Case{12, 2, "RANK 13", {true, true, false}},
          Case{3, 5, "RANK 4", {true, true, true}}}) {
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
    ApplicationConfig& app = ApplicationManager::config().application;
    app.enableNoAdsPurchase = true;
    Reshow(w);
    EXPECT_TRUE(home.m_noAdsBtn->object().activeSelf());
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
    EXPECT_EQ(fills[1]->color(), strip.m_fillColors[1]) << "the one about to be played (blinking)";
    EXPECT_EQ(fills[2]->color(), strip.m_fillColors[3]);
    EXPECT_EQ(fills[3]->color(), strip.m_fillColors[3]);
    EXPECT_FLOAT_EQ(strip.m_levelLayoutElementArray[1]->preferredWidth, 50.f) << "the bonus slot is wide";
    EXPECT_FLOAT_EQ(strip.m_levelLayoutElementArray[0]->preferredWidth, 30.f);
    EXPECT_TRUE(strip.m_bonusIconGOArray[1]->activeSelf());
    EXPECT_FALSE(strip.m_bonusIconGOArray[2]->activeSelf());
    const std::size_t pictures = strip.m_worldPreviewSpriteArray.size();
    EXPECT_EQ(strip.m_worldPreviewImgArray[0]->sprite(), strip.m_worldPreviewSpriteArray[1 % pictures]);
    EXPECT_EQ(strip.m_worldPreviewImgArray[1]->sprite(), strip.m_worldPreviewSpriteArray[2 % pictures]);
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
    engine::DragAcross(area, {0.3f, 0.6f}, {0.7f, 0.6f}, 10);
    w.Frames(14);
    EXPECT_EQ(w.ui().currentPanel(), &w.ui().GetPanel<GamePanel>());
    EXPECT_EQ(w.game().gameState(), GameManager::GameState::InGame);
    EXPECT_FALSE(home.slideStartArmed()) << "disarmed by the start: one slide, one level";
}

}  // namespace
}  // namespace Zorvan::Content::test
