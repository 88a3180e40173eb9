/*
 * Reacts to the run's events by choosing which virtual camera GameManager shows, setting the start
 * speed with the lever to match, and adding up pick-ups. OnCreate subscribes the handlers; OnStart
 * shows the start camera, StartGame the driving one, OnLevelEnd the won or failed one. A failure
 * strips the failure camera of its targets, and OnRevive restores the ones OnStart stored.
 */
#include "game/level/level.h"

#include "app/app_state.h"
#include "engine/math/types.h"
#include "engine/tween/transform_tweens.h"
#include "game/game_manager.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan {

std::string Level::displayedName() const {
    return "LEVEL " + std::to_string(AppStateOf(world()).datas().totalLevelDoneCount());
}

void Level::MakeCurrent(engine::VirtualCamera* camera) {
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetCurrentVirtualCamera(camera);
    }
}

// These events are static and outlive the level, so each Add needs its matching Remove in
// OnDestroy.
void Level::OnCreate() {
    GameManager::onLevelStart.Add(this, &Level::StartGame);
    GameManager::onLevelEnd.Add(this, &Level::OnLevelEnd);
    GameManager::onRevive.Add(this, &Level::OnRevive);
    CollectibleSoftCurrency::onSoftCurrencyCollected.Add(this, &Level::OnSoftCurrencyCollected);
    CollectibleKey::onKeyCollected.Add(this, &Level::OnKeyCollected);
}

void Level::OnDestroy() {
    GameManager::onLevelStart.Remove(this, &Level::StartGame);
    GameManager::onLevelEnd.Remove(this, &Level::OnLevelEnd);
    GameManager::onRevive.Remove(this, &Level::OnRevive);
    CollectibleSoftCurrency::onSoftCurrencyCollected.Remove(this, &Level::OnSoftCurrencyCollected);
    CollectibleKey::onKeyCollected.Remove(this, &Level::OnKeyCollected);
}

void Level::OnStart() {
    // Stored before OnLevelEnd can clear them; OnRevive has no other source for these targets.
    if (engine::VirtualCamera* failed = m_levelFailedVirtualCamera.get()) {
        m_failedFollow = failed->follow();
        m_failedLookAt = failed->lookAt();
    }
    MakeCurrent(m_startVirtualCamera.get());
}

void Level::StartGame() {
    MakeCurrent(m_levelVirtualCamera.get());
    m_player->SetTargetSpeedRatio(AppStateOf(world()).config().game.startSpeedRatio);
    TurnLeverToTheStartSpeed();
}

// Tweens the z angle to the place SteeringStep::Run would give it for this ratio: 0.5 with
// maxLeverRot 30 gives 15 degrees.
void Level::TurnLeverToTheStartSpeed() {
    const GameSettings& settings = AppStateOf(world()).config().game;
    engine::Transform& lever = leverTransform->transform();
    const engine::Vec3 current = lever.localEulerAngles();
    engine::LocalRotateTo(lever,
                          engine::Vec3(current.x, current.y, settings.startSpeedRatio * settings.maxLeverRot),
                          0.5f, engine::kDefaultEase, engine::RotateMode::Fast);
}

void Level::SetGameVirtualCamera() {
    MakeCurrent(m_levelVirtualCamera.get());
}

void Level::OnRevive() {
    // The car is put back on the road: the shots that follow it start from there, and the
    // failure shot follows it again so that a second failure is filmed where it happens.
    if (engine::VirtualCamera* failed = m_levelFailedVirtualCamera.get()) {
        failed->SetFollow(m_failedFollow.get());
        failed->SetLookAt(m_failedLookAt.get());
        // The targets must be back first, as the snap moves the camera to them.
        failed->SnapToTargets();
    }
    // Snapped before it becomes current, so the view opens at the car.
    if (engine::VirtualCamera* driving = m_levelVirtualCamera.get()) {
        driving->SnapToTargets();
    }
    SetGameVirtualCamera();
    // The car goes on at the start speed: the lever shows it.
    TurnLeverToTheStartSpeed();
}

void Level::OnLevelEnd(bool isWin) {
    engine::VirtualCamera* camera = isWin ? m_levelWonVirtualCamera.get() : m_levelFailedVirtualCamera.get();
    MakeCurrent(camera);
    if (!isWin && camera != nullptr) {
        // The failure shot stays where it is while the car tumbles away.
        camera->SetLookAt(nullptr);
        camera->SetFollow(nullptr);
    }
}

// Leaving InGame makes SteeringStep::Run return early and LevelEndTrigger ignore the car.
// m_finisher is not called from here.
void Level::StartFinisher() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetGameState(GameManager::GameState::InFinisher);
    }
    MakeCurrent(m_finisherVirtualCamera.get());
}

void Level::OnSoftCurrencyCollected() {
    // Adds currency, not coins: with softGainPerCollectible at 5, three coins make 15.
    softCurrencyCollected += AppStateOf(world()).config().meta.softGainPerCollectible;
}

void Level::OnKeyCollected() {
    keyCollected += 1;
}

}  // namespace Zorvan
