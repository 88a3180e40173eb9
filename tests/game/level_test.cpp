/*
 * Takes a level through start, failure, revive, finisher and win, and checks what each change does
 * to the cameras, the car, the lever, the pickup counts and the scene's theme. Static events such
 * as onLevelEnd carry the changes, and the tests subscribe to some of them to record order and
 * number. Tweens and driving need Frames before their results can be read, while cameras and
 * states are read at once. Special levels are put in the catalogue before the level is loaded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/level_end_trigger.h"
#include "game/level/scene_theme.h"
#include "game/level/theme_manager.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "tests/game/game_fixture.h"

namespace Zorvan {
namespace {

using test::GameFixture;
using State = GameManager::GameState;

int Priority(const engine::Ref<engine::VirtualCamera>& c) {
    return c->priority();
}

TEST_F(GameFixture, TheLevelSwitchesCamerasThroughTheCycle) {
    Level& level = LoadedLevel();
    GameManager& gm = manager();
    EXPECT_EQ(gm.currentVirtualCamera(), level.m_startVirtualCamera.get());
    // The current camera holds priority 10, and one that has been replaced goes back to 0.
    EXPECT_EQ(Priority(level.m_startVirtualCamera), 10);

    gm.StartGame();
    EXPECT_EQ(gm.currentVirtualCamera(), level.inGameVirtualCamera());
    EXPECT_EQ(Priority(level.m_startVirtualCamera), 0);
    EXPECT_EQ(Priority(level.m_levelVirtualCamera), 10);

    gm.LevelFailed();
    engine::VirtualCamera& failed = *level.m_levelFailedVirtualCamera;
    EXPECT_EQ(gm.currentVirtualCamera(), &failed);
    EXPECT_EQ(failed.follow(), nullptr) << "the failure shot lets the car tumble away";
    EXPECT_EQ(failed.lookAt(), nullptr);

    // Starts far from the goal so that the revive has to move the lever. It must end at 0.5 * 30 =
    // 15 degrees.
    level.leverTransform->transform().SetLocalEulerAngles(engine::Vec3(0.f, 0.f, -30.f));  // pulled back
    gm.Revive();
    EXPECT_EQ(gm.currentVirtualCamera(), level.inGameVirtualCamera());
    // 40 frames, 0.67 s, outlast the lever's tween, which the next test shows to be done within
    // 31.
    Frames(40);
    EXPECT_NEAR(level.leverTransform->transform().localEulerAngles().z,
                config->game.startSpeedRatio * config->game.maxLeverRot, 1e-3f)
        << "the car goes on at the start speed, and the lever says so";

    level.StartFinisher();
    EXPECT_EQ(gm.gameState(), State::InFinisher);
    EXPECT_EQ(gm.currentVirtualCamera(), level.m_finisherVirtualCamera.get());

    gm.LevelWon();
    EXPECT_EQ(gm.currentVirtualCamera(), level.m_levelWonVirtualCamera.get());
    EXPECT_EQ(Priority(level.m_finisherVirtualCamera), 0);
}

TEST_F(GameFixture, PlaySetsTheStartSpeedAndTweensTheLeverToIt) {
    Level& level = LoadedLevel();
    PlayerController& car = *level.player();
    ASSERT_TRUE(car.m_rb->isKinematic());
    // Tilts x and y as well, to show that the tween changes z alone and keeps the lever's other
    // angles.
    level.leverTransform->transform().SetLocalEulerAngles(engine::Vec3(10.f, 20.f, 0.f));
    manager().StartGame();
    EXPECT_FLOAT_EQ(car.targetSpeed, 10.f);  // maxSpeed 20 x startSpeedRatio 0.5
    EXPECT_FALSE(car.m_rb->isKinematic()) << "physics takes the car over";
    // 15 frames are 0.25 s. The wide range from 5 to 15 shows a movement under way without fixing
    // its easing.
    Frames(15);
    const float halfway = level.leverTransform->transform().localEulerAngles().z;
    EXPECT_GT(halfway, 5.f);
    EXPECT_LT(halfway, 15.f);
    Frames(16);
    const engine::Vec3 lever = level.leverTransform->transform().localEulerAngles();
    EXPECT_NEAR(lever.z, 15.f, 1e-3f);
    EXPECT_NEAR(lever.x, 10.f, 1e-3f);
    EXPECT_NEAR(lever.y, 20.f, 1e-3f);
}

TEST_F(GameFixture, PickUpsAreCountedForTheRunOnlyAndSurviveARevive) {
    Level& level = LoadedLevel();
    datas->SetSoftCurrency(100);
    manager().StartGame();
    for (int i = 0; i < 10; ++i) {
        // Raising the event stands for a pickup: the level listens to it and adds 2 each time, so
        // ten give 20.
        CollectibleSoftCurrency::onSoftCurrencyCollected.Invoke();
    }
    CollectibleKey::onKeyCollected.Invoke();
    manager().LevelFailed();
    manager().Revive();
    EXPECT_EQ(level.softCurrencyCollected, 20);  // softGainPerCollectible 2
    EXPECT_EQ(level.keyCollected, 1);
    // The run's pickups stay in the level; the 100 in the player data is not changed by
    // collecting, failing or reviving.
    EXPECT_EQ(datas->softCurrency(), 100u);
    EXPECT_EQ(datas->keyCount(), 0);

    datas->SetTotalLevelDoneCount(7);
    EXPECT_EQ(level.displayedName(), "LEVEL 7");

    // A destroyed level leaves no handler behind.
    manager().RemoveCurrentLevel();
    // These events are static and outlive the level, so a handler left behind would be called for
    // a destroyed object. The frame gives the destruction time to happen.
    Frames(1);
    EXPECT_TRUE(CollectibleSoftCurrency::onSoftCurrencyCollected.empty());
    EXPECT_TRUE(CollectibleKey::onKeyCollected.empty());
    EXPECT_TRUE(GameManager::onLevelStart.empty());
    EXPECT_TRUE(GameManager::onLevelEnd.empty());
    EXPECT_TRUE(GameManager::onRevive.empty());
}

// End volumes: a trigger box on the road ahead of the car.
LevelEndTrigger& EndVolume(engine::Object& root, float z, bool win, bool blast) {
    // The name follows win, not blast; a test looks up the failing volume as Fall.
    engine::Object& o = test::Child(root, win ? "Finish" : "Fall", engine::Vec3(0.f, 1.f, z));
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(engine::Vec3(10.f, 4.f, 1.f));
    box.SetTrigger(true);
    auto& trigger = o.AddComponent<LevelEndTrigger>();
    trigger.m_triggerWin = win;
    trigger.m_blast = blast;
    return trigger;
}

TEST_F(GameFixture, DrivingIntoTheFinishWinsOnceAndTheNextVolumeIsIgnored) {
    CatalogLevels(1, [](engine::Object& root) {
        test::BuildLevel(root);
        // The boxes are 1 m deep, so they cover z from 5.5 to 6.5 and from 8.5 to 9.5.
        EndVolume(root, 6.f, true, false);
        EndVolume(root, 9.f, false, true);
    });
    Level& level = LoadedLevel();
    std::vector<bool> ends;
    engine::Subscription s = GameManager::onLevelEnd.Subscribe([&](bool won) { ends.push_back(won); });
    manager().StartGame();
    Frames(240);  // 10 m/s: through both volumes within 4 s
    // The car's nose is 2 m ahead of its position, and 9.5 is the far side of the second volume.
    EXPECT_GT(level.player()->transform().position().z + 2.f, 9.5f)
        << "the car's nose went through both volumes";
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(datas->totalLevelDoneCount(), 1);
    EXPECT_TRUE(level.player()->canMove) << "the failing volume's blast never came";
}

TEST_F(GameFixture, EndVolumesActOnlyInGameAndOnlyForThePlayersBody) {
    CatalogLevels(1, [](engine::Object& root) {
        test::BuildLevel(root);
        EndVolume(root, 50.f, false, true);
    });
    Level& level = LoadedLevel();
    auto& volume = *level.object().Find("Fall")->GetComponent<LevelEndTrigger>();
    auto& carCollider = *level.player()->GetComponent<engine::BoxCollider>();
    int ends = 0;
    engine::Subscription s = GameManager::onLevelEnd.Subscribe([&](bool) { ++ends; });

    volume.OnTriggerEnter(carCollider);  // still in the menu
    EXPECT_EQ(ends, 0);

    manager().StartGame();
    engine::Object& bystander = world->CreateObject("Bystander");
    bystander.SetTag("Player");  // the tag of a collider without a body does not count
    auto& loose = bystander.AddComponent<engine::BoxCollider>();
    volume.OnTriggerEnter(loose);
    engine::Object& truck = world->CreateObject("Truck");
    auto& truckCollider = truck.AddComponent<engine::BoxCollider>();
    // The reverse case: a body, but no Player tag.
    truck.AddComponent<engine::Rigidbody>();
    volume.OnTriggerEnter(truckCollider);
    EXPECT_EQ(ends, 0);

    // A failing volume with blast: the failure first, so the car is already out of the
    // driving step when the blast takes control away.
    State stateAtEnd = State::InGame;
    // Both start values are the opposite of what is expected, so a handler that is not called
    // fails the test.
    bool couldMoveAtEnd = false;
    engine::Subscription order = GameManager::onLevelEnd.Subscribe([&](bool) {
        stateAtEnd = manager().gameState();
        couldMoveAtEnd = level.player()->canMove;
    });
    volume.OnTriggerEnter(carCollider);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(stateAtEnd, State::EndGame);
    EXPECT_TRUE(couldMoveAtEnd);
    // Control is still there during the event and gone after the call, which proves the order.
    EXPECT_FALSE(level.player()->canMove);
    EXPECT_FLOAT_EQ(level.player()->m_rb->angularDrag(), 1.f);
    volume.OnTriggerEnter(carCollider);
    EXPECT_EQ(ends, 1);
}

TEST_F(GameFixture, TheThemeIsAppliedOnEachLoadAndFollowsTheLevelsDone) {
    assets->themes[0]->enableFog = false;
    // Fog is off here, yet the colour is set, so that the test can tell that it is not copied to
    // the scene.
    assets->themes[0]->fogColor = engine::Color(0.1f, 0.1f, 0.1f);
    assets->themes[0]->skybox.top = engine::Color(0.f, 0.f, 1.f);
    assets->themes[1]->enableFog = true;
    assets->themes[1]->fogColor = engine::Color(1.f, 0.5f, 0.f);
    assets->themes[2]->enableFog = false;
    assets->themes[2]->skybox.top = engine::Color(0.f, 0.f, 0.2f);
    // With 1, each level won moves the theme on by one.
    config->theme.levelCountBeforeNewTheme = 1;
    // Created before the level is loaded, so that it sees the first load and can announce day.
    world->CreateObject("Themes").AddComponent<ThemeManager>();
    std::vector<std::string> announced;
    engine::Subscription s =
        ThemeManager::onSetupTheme.Subscribe([&](const ThemeProfile& t) { announced.push_back(t.name); });
    CatalogLevels(1);
    LoadedLevel();
    SceneTheme& scene = world->Get<SceneTheme>();
    EXPECT_EQ(scene.skybox.top, engine::Color(0.f, 0.f, 1.f));
    EXPECT_FALSE(scene.fog);
    EXPECT_EQ(scene.fogColor, engine::Color(0.f, 0.f, 0.f, 1.f)) << "fog off leaves the colour alone";

    for (int won = 1; won <= 2; ++won) {
        manager().StartGame();
        manager().LevelWon();
        // Winning alone announces nothing: the count is 1 after the first win and becomes 2 with
        // the next load.
        EXPECT_EQ(announced.size(), static_cast<std::size_t>(won)) << "applied when the next level loads";
        manager().SetTargetLevelAndLoadLevel();
        Frames(3);
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"day", "sunset", "night"}));
    EXPECT_FALSE(scene.fog);
    EXPECT_EQ(scene.fogColor, engine::Color(1.f, 0.5f, 0.f)) << "kept from the sunset theme";
    EXPECT_EQ(scene.skybox.top, engine::Color(0.f, 0.f, 0.2f));
}

}  // namespace
}  // namespace Zorvan
