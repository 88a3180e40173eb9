#include "game/game_manager.h"

#include <cstddef>
#include <limits>

#include "app/application_manager.h"
#include "engine/platform/platform.h"
#include "game/level/level.h"

namespace Zorvan {

void GameManager::SetGameState(GameState state) {
    if (state == m_gameState) {
        return;
    }
    const GameState old = m_gameState;
    OnStateExit.Invoke(old);
    m_gameState = state;
    OnStateEnter.Invoke(state);
}

std::int32_t GameManager::ChooseLevelIndex(std::int32_t levelCount, std::int32_t levelProgression,
                                           std::int32_t onboardingToSkip,
                                           std::int32_t postGameLevelDoneCount) {
    if (levelProgression < levelCount) {
        return levelProgression;
    }
    const std::int32_t start = onboardingToSkip < levelCount ? onboardingToSkip : 0;
    return start + postGameLevelDoneCount % (levelCount - start);
}

void GameManager::OnStart() {
    if (isDuplicate()) {
        return;
    }
    GameConfig& config = ApplicationManager::config();
    if (config.isInitialized()) {
        SetTargetLevelAndLoadLevel();
    } else {
        configInitialized_ = config.onInitialized.Subscribe([this] { Init(); });
    }
}

void GameManager::Init() {
    SetTargetLevelAndLoadLevel();
}

void GameManager::SetTargetLevelAndLoadLevel() {
    const auto& levels = ApplicationManager::assets().gameLevels;
    if (m_inLoading || levels.empty()) {
        return;
    }
    m_inLoading = true;
    const GameDatas& datas = ApplicationManager::datas();
    const std::int32_t index = ChooseLevelIndex(
        static_cast<std::int32_t>(levels.size()), datas.levelProgression(),
        ApplicationManager::config().meta.onBoardingGameLevelToSkipCount, datas.postGameLevelDoneCount());
    LoadLevelWithIndex(index);
}

void GameManager::LoadLevelWithIndex(std::int32_t levelIndex) {
    StartRoutine(LoadLevelCR(levelIndex));
}

engine::Routine GameManager::LoadLevelCR(std::int32_t levelIndex) {
    RemoveCurrentLevel();
    co_await engine::NextFrame();

    const auto& levels = ApplicationManager::assets().gameLevels;
    const auto count = static_cast<std::int32_t>(levels.size());
    m_currentLevelIndex = levelIndex;
    // A negative index wraps to a huge one and fails at(), as an index error should.
    const auto slot = static_cast<std::size_t>(count == 0 ? levelIndex : levelIndex % count);
    engine::Object& root = world().Instantiate(*levels.at(slot));
    m_currentLevel = engine::Ref<Level>(root.GetComponent<Level>());
    co_await engine::NextFrame();

    m_inLoading = false;
    onLevelLoaded.Invoke();
}

void GameManager::StartGame() {
    SetGameState(GameState::InGame);
    onLevelStart.Invoke();
}

void GameManager::Revive() {
    SetGameState(GameState::InGame);
    onRevive.Invoke();
}

void GameManager::LevelWon() {
    SetGameState(GameState::EndGame);
    IncreaseLevelDoneCount();
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::Success);
    onLevelEnd.Invoke(true);
    // The win (and the keys the end-of-level handlers just added) must survive a kill
    // in whatever screen follows.
    ApplicationManager::SaveGameDatasNow();
}

void GameManager::LevelFailed() {
    SetGameState(GameState::EndGame);
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::Failure);
    onLevelEnd.Invoke(false);
}

void GameManager::IncreaseLevelDoneCount() {
    GameDatas& datas = ApplicationManager::datas();
    // The counters stop at the largest 32-bit value rather than wrap negative.
    const auto next = [](std::int32_t n) { return n < std::numeric_limits<std::int32_t>::max() ? n + 1 : n; };
    if (datas.levelProgression() == m_currentLevelIndex) {
        datas.SetLevelProgression(next(datas.levelProgression()));
        datas.SetPostGameLevelDoneCount(0);
    } else {
        datas.SetPostGameLevelDoneCount(next(datas.postGameLevelDoneCount()));
    }
    datas.SetTotalLevelDoneCount(next(datas.totalLevelDoneCount()));
}

void GameManager::RemoveCurrentLevel() {
    if (Level* current = m_currentLevel.get()) {
        world().Destroy(current->object());
    }
}

void GameManager::SetCurrentVirtualCamera(engine::VirtualCamera* camera) {
    if (engine::VirtualCamera* current = m_currentVirtualCamera.get()) {
        current->SetPriority(kIdleCameraPriority);
    }
    m_currentVirtualCamera = engine::Ref<engine::VirtualCamera>(camera);
    if (camera != nullptr) {
        camera->SetPriority(kCurrentCameraPriority);
    }
}

}  // namespace Zorvan
