/*
 * Follows the game through its scenes and screens in a running world: from the first scene to the
 * home screen, into a level and back, and out of the game. The two startup tests load scenes
 * themselves; the others begin with a ScreensWorld, which has already run 60 frames. Input arrives
 * as back keys and button taps, then frames are run so that fades, popups and reloads can finish.
 * The outcome is read from the UI manager, the GameManager, the world and the saved data.
 */
#include <gtest/gtest.h>

#include "app/application_manager.h"
#include "engine/physics/collider.h"
#include "engine/platform/milestones.h"
#include "game/level/level.h"
#include "game/level/level_end_trigger.h"
#include "game/vehicle/player_controller.h"
#include "screens/app/main_scene_manager.h"
#include "screens/results/lose_popup.h"
#include "tests/screens/screens_fixture.h"
#include "ui/leave_game_popup.h"

namespace Zorvan::Content::test {
namespace {

using Scene::MainScene::MainSceneManager;
using Scene::MainScene::UI::LeaveGamePopup;
using Scene::MainScene::UI::LosePopup;

TEST(SceneFlow, TheFirstSceneLeadsToTheHomeScreenAsRootOfTheHistory) {
    GameWorld w(LoadGameContent("assets"));
    // GameWorld loads both scenes; start again from the first one alone, as the game does.
    w.world->LoadSceneNow("InitScene");
    EXPECT_EQ(ApplicationManager::currentSceneManager(), nullptr) << "the unloaded scene's manager is gone";
    // The test never asks for the main scene: the first scene moves on to it by itself within
    // these two frames.
    w.Frames(2);
    EXPECT_EQ(w.world->activeScene().name(), "MainScene");
    w.Frames(30);
    auto* ui = w.world->FindObjectOfType<MainSceneUIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
    EXPECT_EQ(ui->rootPanel(), ui->currentPanel());
    EXPECT_NE(dynamic_cast<MainSceneManager*>(ApplicationManager::currentSceneManager()), nullptr);
    EXPECT_EQ(ui->sceneManager(), ApplicationManager::currentSceneManager());
    EXPECT_EQ(GameManager::Instance()->gameState(), GameManager::GameState::InMenu);
}

// Works on a bare engine::World because GameWorld loads both scenes, so the application object
// would already exist. Here the main scene finds none, and one frame later the first scene is
// active; from there the normal start leads back to the main scene.
TEST(SceneFlow, StartingTheMainSceneAloneRestartsFromTheFirstScene) {
    engine::testing::TempFolder data;
    GameContent content = LoadGameContent("assets");
    // Declared after the folder and the content, so it is destroyed before them.
    engine::World world;
    // Set before a scene is loaded, so the run keeps its data in the temporary folder from the
    // start.
    world.Get<engine::Platform>().dataFolder = data.path();
    RegisterScenes(world, content);
    world.LoadSceneNow("MainScene");
    world.RunFrame(kFrame);
    EXPECT_EQ(world.activeScene().name(), "InitScene") << "no home screen without the application object";
    for (int i = 0; i < 30; ++i) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(world.activeScene().name(), "MainScene");
    auto* ui = world.FindObjectOfType<MainSceneUIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(dynamic_cast<MainPanel*>(ui->currentPanel()), nullptr);
}

TEST(SceneFlow, BackOnTheHomeScreenAsksToLeaveAndLeavingQuits) {
    ScreensWorld w;
    w.Back();
    w.Seconds(0.5f);
    // The same popup object is shown and hidden for each question, so this reference serves the
    // whole test.
    auto& leave = w.ui().GetPopup<LeaveGamePopup>();
    ASSERT_TRUE(leave.object().activeSelf());
    w.Back();
    w.Seconds(0.5f);
    EXPECT_FALSE(leave.object().activeSelf()) << "back closes the question";
    EXPECT_FALSE(w.world->quitRequested());

    // Declining must end like the back key, with the popup closed and no quit requested. The
    // question is then asked a third time, since accepting is the one answer that sets the
    // request.
    w.Back();
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Press("DeclineBtn"));
    w.Seconds(0.5f);
    EXPECT_FALSE(leave.object().activeSelf());
    EXPECT_FALSE(w.world->quitRequested());

    w.Back();
    w.Seconds(0.5f);
    ASSERT_TRUE(w.Press("AcceptBtn"));
    EXPECT_TRUE(w.world->quitRequested());
}

TEST(SceneFlow, PlayOpensTheHudAndBackThereGoesHomeWithTheLevelReloaded) {
    ScreensWorld w;
    w.Play();
    EXPECT_NE(dynamic_cast<GamePanel*>(w.ui().currentPanel()), nullptr);
    EXPECT_EQ(w.game().gameState(), GameManager::GameState::InGame);

    w.Back();
    // The way home runs through a fade and a level reload, so the state is checked only after both
    // have had time to finish.
    w.Seconds(2.f);
    EXPECT_NE(dynamic_cast<MainPanel*>(w.ui().currentPanel()), nullptr);
    EXPECT_EQ(w.game().gameState(), GameManager::GameState::InMenu);
    ASSERT_NE(w.game().level(), nullptr);
    EXPECT_FALSE(w.game().inLoading());
    EXPECT_TRUE(w.Press("PlayBtn")) << "the reloaded level can be played again";
}

TEST(SceneFlow, TheHomeIsThePanelTheBuildNamesAndWithoutOneOpeningItIsRefused) {
    ScreensWorld w;
    EXPECT_EQ(w.ui().m_homePanel.get(), &w.ui().GetPanel<MainPanel>());
    // Clears the reference alone; the MainPanel still exists. The refusal therefore shows that the
    // home panel is taken from m_homePanel and not looked up by its type.
    w.ui().m_homePanel = nullptr;
    // Caught by hand because the error's text is checked too; ADD_FAILURE covers the case where
    // nothing is thrown.
    try {
        w.ui().OpenHomePanel();
        ADD_FAILURE() << "opened a home panel that is not there";
    } catch (const Zorvan::UI::UIManagerError& e) {
        EXPECT_STREQ(e.what(), "MainSceneUIManager - Do not have a home panel.");
    }
}

TEST(SceneFlow, StartingPlayAndComingHomeAreMilestonesForTheHost) {
    ScreensWorld w;
    std::vector<std::string> reached;
    // Subscribed after the constructor has run its 60 frames, so the list holds only what is
    // reached from here on: one entry for the play, one for the return.
    engine::Subscription listening = w.world->Get<engine::Milestones>().onReached.Subscribe(
        [&](const std::string& name) { reached.push_back(name); });
    w.Play();
    EXPECT_EQ(reached, std::vector<std::string>{"levelStarted"});
    w.Back();
    w.Seconds(2.f);
    EXPECT_EQ(reached, (std::vector<std::string>{"levelStarted", "homeScreen"}));
}

// A level left with the home button cannot end any more: the finish crossed while the
// fade covers the screen neither counts a win nobody is paid for, nor leaves a lose
// popup over the home screen.
TEST(SceneFlow, AnEndVolumeCrossedDuringTheHomeFadeEndsNothing) {
    // Each pass builds its own world, so the run with the finish cannot influence the run with the
    // fail volume.
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "the finish" : "a fail volume");
        ScreensWorld w;
        GameDatas& datas = ApplicationManager::datas();
        // Read before playing, so a win counted, a level advanced or coins paid during the fade
        // shows up as a difference at the end.
        const std::int32_t done = datas.totalLevelDoneCount();
        const std::int32_t progression = datas.levelProgression();
        const std::uint64_t coins = datas.softCurrency();
        w.Play();
        LevelEndTrigger* volume = nullptr;
        // m_triggerWin tells the finish from a fail volume. The loop does not stop at a match, so
        // with several of one kind the last is used.
        for (LevelEndTrigger* t : w.game().level()->object().GetComponentsInChildren<LevelEndTrigger>(true)) {
            if (t->m_triggerWin == finish) {
                volume = t;
            }
        }
        ASSERT_NE(volume, nullptr);
        engine::Collider* car =
            w.game().level()->player()->object().GetComponentInChildren<engine::Collider>();
        ASSERT_NE(car, nullptr);

        ASSERT_TRUE(w.Press("HomeBtn"));
        w.Seconds(0.3f);  // the fade is on its way
        // Calling the trigger directly with the car's collider places the crossing at a known
        // moment of the fade, without having to drive there.
        volume->OnTriggerEnter(*car);
        // Leaves time for the fade to end and for a late win or lose popup to appear, so the
        // checks below do not pass just by coming too early.
        w.Seconds(3.f);

        EXPECT_NE(dynamic_cast<MainPanel*>(w.ui().currentPanel()), nullptr);
        EXPECT_EQ(w.game().gameState(), GameManager::GameState::InMenu);
        EXPECT_EQ(datas.totalLevelDoneCount(), done);
        EXPECT_EQ(datas.levelProgression(), progression);
        EXPECT_EQ(datas.softCurrency(), coins);
        EXPECT_FALSE(w.ui().GetPopup<LosePopup>().object().activeSelf());
        EXPECT_TRUE(w.Press("PlayBtn")) << "the level can be played again";
    }
}

}  // namespace
}  // namespace Zorvan::Content::test
