#include "game/game_manager.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/platform/milestones.h"
#include "engine/platform/platform.h"
#include "game/level/level.h"

namespace Zorvan {

void GameManager::SetGameState(GameState state) {
    if (state == m_gameState) {
        return;
    }
    const GameState old = m_gameState;
    // During OnStateExit gameState() still returns the old state; during OnStateEnter it returns
    // the new one.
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
    // Past the campaign, play loops over the levels from `start` on. With 10 levels, 3 to skip and
    // 8 done since, the result is 3 + 8 % 7 = 4. A skip count that would leave no level falls back
    // to looping over all of them, which also keeps the divisor above zero.
    const std::int32_t start = onboardingToSkip < levelCount ? onboardingToSkip : 0;
    return start + postGameLevelDoneCount % (levelCount - start);
}

void GameManager::OnStart() {
    if (isDuplicate()) {
        return;
    }
    GameConfig& config = AppStateOf(world()).config();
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
    const auto& levels = AppStateOf(world()).assets().gameLevels;
    if (m_inLoading || levels.empty()) {
        return;
    }
    m_inLoading = true;
    const GameDatas& datas = AppStateOf(world()).datas();
    const std::int32_t index = ChooseLevelIndex(
        static_cast<std::int32_t>(levels.size()), datas.levelProgression(),
        AppStateOf(world()).config().meta.onBoardingGameLevelToSkipCount, datas.postGameLevelDoneCount());
    LoadLevelWithIndex(index);
    m_levelChosen = true;
}

std::int64_t GameManager::levelNumber() const {
    // Widened first: the count may be the largest 32-bit value.
    return m_levelChosen ? std::int64_t{AppStateOf(world()).datas().totalLevelDoneCount()} + 1
                         : std::int64_t{m_currentLevelIndex} + 1;
}

void GameManager::LoadLevelWithIndex(std::int32_t levelIndex) {
    m_levelChosen = false;
    // Guarded like the chosen load, so that a screen asking for a level meanwhile
    // does not start a second one.
    m_inLoading = true;
    // A load already under way is replaced: it stops where it is, and the new one
    // starts by removing whatever level it had built, so one level is ever alive.
    if (loadRoutine_) {
        StopRoutine(loadRoutine_);
    }
    loadRoutine_ = StartRoutine(LoadLevelCR(levelIndex));
}

void GameManager::FailLoad(std::int32_t levelIndex, const std::string& reason) {
    // The flag goes with the failure: a later request may still load a level.
    m_inLoading = false;
    engine::Log::Error("GameManager - the level " + std::to_string(levelIndex) +
                       " cannot be loaded: " + reason);
}

engine::Routine GameManager::LoadLevelCR(std::int32_t levelIndex) {
    const auto& levels = AppStateOf(world()).assets().gameLevels;
    const auto count = static_cast<std::int32_t>(levels.size());
    // The level's geometry is worked out off the main thread, usually started while the
    // previous level was played; the build below takes it from there, waiting only if it
    // is not done yet, so a load takes as many frames however fast the worker is.
    if (count > 0 && levelIndex >= 0) {
        if (const engine::TemplateRef& level = levels[static_cast<std::size_t>(levelIndex % count)]) {
            engine::TemplatePrepared(*level);
        }
    }
    RemoveCurrentLevel();
    m_levelLeft = false;
    co_await engine::NextFrame();

    if (count == 0 || levelIndex < 0) {
        FailLoad(levelIndex, count == 0 ? "the catalog has no level"
                                        : "the index is outside 0.." + std::to_string(count - 1));
        co_return;
    }
    m_currentLevelIndex = levelIndex;
    const engine::TemplateRef& level = levels[static_cast<std::size_t>(levelIndex % count)];
    try {
        if (!level) {
            throw std::invalid_argument("its template is missing");
        }
        engine::Object& root = world().Instantiate(*level);
        m_currentLevel = engine::Ref<Level>(root.GetComponent<Level>());
    } catch (const std::exception& e) {
        FailLoad(levelIndex, e.what());
        co_return;
    }
    co_await engine::NextFrame();

    m_inLoading = false;
    onLevelLoaded.Invoke();
    // The level most likely to come next, ready before the player asks for it.
    if (const engine::TemplateRef& next =
            levels[static_cast<std::size_t>((std::int64_t{levelIndex} + 1) % count)]) {
        engine::TemplatePrepared(*next);
    }
}

void GameManager::StartGame() {
    m_levelLeft = false;
    m_failReason.clear();
    SetGameState(GameState::InGame);
    onLevelStart.Invoke();
    world().Get<engine::Milestones>().Reach("levelStarted");
}

void GameManager::Revive() {
    m_failReason.clear();
    SetGameState(GameState::InGame);
    onRevive.Invoke();
    world().Get<engine::Milestones>().Reach("levelStarted");
}

void GameManager::LevelWon() {
    if (m_levelLeft) {
        return;
    }
    SetGameState(GameState::EndGame);
    IncreaseLevelDoneCount();
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::Success);
    onLevelEnd.Invoke(true);
    world().Get<engine::Milestones>().Reach("levelEnded");
    // The win (and the keys the end-of-level handlers just added) must survive a kill
    // in whatever screen follows.
    AppStateOf(world()).SaveGameDatasNow();
}

void GameManager::LevelFailed() {
    LevelFailed(std::string());
}

void GameManager::LevelFailed(std::string reason) {
    if (m_levelLeft) {
        return;
    }
    m_failReason = std::move(reason);
    SetGameState(GameState::EndGame);
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::Failure);
    onLevelEnd.Invoke(false);
    world().Get<engine::Milestones>().Reach("levelEnded");
}

void GameManager::IncreaseLevelDoneCount() {
    GameDatas& datas = AppStateOf(world()).datas();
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
    // Lowering comes before raising, so passing the camera that is already current leaves it at
    // the high priority.
    if (engine::VirtualCamera* current = m_currentVirtualCamera.get()) {
        current->SetPriority(kIdleCameraPriority);
    }
    m_currentVirtualCamera = engine::Ref<engine::VirtualCamera>(camera);
    if (camera != nullptr) {
        camera->SetPriority(kCurrentCameraPriority);
    }
}

}  // namespace Zorvan
