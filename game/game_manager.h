// The game manager: the game state, the level being played and the level-cycle events.
//
// One per main scene, reached as GameManager::Instance(). At start (once the
// configuration is initialised) it chooses the level to play from the saved progression
// and loads it over three frames; screens call SetTargetLevelAndLoadLevel() again when
// they return to the menu, StartGame() to play, Revive() after a revive. End volumes and
// the car call LevelWon() / LevelFailed(). The level, the car, the HUD and the screens
// listen to the static events; the level hands its cameras to SetCurrentVirtualCamera(),
// which keeps exactly one of them at the high priority.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/vcam/virtual_camera.h"
#include "game/singleton.h"

namespace Zorvan {

class Level;

class GameManager : public Singleton<GameManager> {
  public:
    enum class GameState : std::int32_t { InMenu = 0, InShop = 1, InGame = 2, InFinisher = 3, EndGame = 4 };

    // Priorities given by SetCurrentVirtualCamera.
    static constexpr int kCurrentCameraPriority = 10;
    static constexpr int kIdleCameraPriority = 0;

    static inline engine::Event<> onLevelLoaded;
    static inline engine::Event<> onLevelStart;
    static inline engine::Event<> onRevive;
    static inline engine::Event<bool> onLevelEnd;  // true = won
    static inline engine::Event<GameState> OnStateEnter;
    static inline engine::Event<GameState> OnStateExit;

    GameState gameState() const { return m_gameState; }
    // Raises OnStateExit(old) then OnStateEnter(new); nothing when the state is unchanged.
    void SetGameState(GameState state);
    Level* level() const { return m_currentLevel.get(); }
    // The index asked for, not reduced modulo the number of levels.
    std::int32_t currentLevelIndex() const { return m_currentLevelIndex; }
    bool inLoading() const { return m_inLoading; }
    // The number the HUD gives the level being played: the saved count of levels done
    // plus one for the level the progression chose, its place in the catalog for a
    // level loaded by its index (a jump to a level, as --level makes).
    std::int64_t levelNumber() const;
    engine::VirtualCamera* currentVirtualCamera() const { return m_currentVirtualCamera.get(); }

    // Chooses the level from the saved progression and loads it; ignored while a load
    // is in progress or when the catalog has no level.
    void SetTargetLevelAndLoadLevel();
    // Loads that index whether or not a load is in progress (a load under way is
    // replaced by this one); sets the in-loading flag like the chosen load. A load that fails (an index
    // outside the catalog, a template that cannot be built) logs an error, clears the flag and leaves no
    // level.
    void LoadLevelWithIndex(std::int32_t levelIndex);
    void StartGame();
    void Revive();
    void LevelWon();
    void LevelFailed();
    // A failure with the reason the lose popup shows (failReason, until the next start).
    void LevelFailed(std::string reason);
    const std::string& failReason() const { return m_failReason; }
    // The player left the level for home (the HUD's home button): until the next level
    // starts, it can be neither won nor lost, so nothing is counted that is not paid.
    void LeaveLevel() { m_levelLeft = true; }
    bool levelLeft() const { return m_levelLeft; }
    // The progression update of a win alone (a skipped level).
    void IncreaseLevelDoneCount();
    void RemoveCurrentLevel();
    // Drops the current camera to priority 0 and gives `camera` priority 10.
    void SetCurrentVirtualCamera(engine::VirtualCamera* camera);

    // The level index to play: the campaign in order, then the levels after the
    // onboarding in a loop. levelCount must be positive.
    static std::int32_t ChooseLevelIndex(std::int32_t levelCount, std::int32_t levelProgression,
                                         std::int32_t onboardingToSkip, std::int32_t postGameLevelDoneCount);

    void OnStart() override;

  private:
    bool m_levelLeft = false;
    std::string m_failReason;
    bool m_levelChosen = false;  // the level was chosen from the saved progression
    void Init();
    engine::Routine LoadLevelCR(std::int32_t levelIndex);
    void FailLoad(std::int32_t levelIndex, const std::string& reason);

    GameState m_gameState = GameState::InMenu;
    bool m_inLoading = false;
    engine::Ref<Level> m_currentLevel;
    std::int32_t m_currentLevelIndex = 0;
    engine::Ref<engine::VirtualCamera> m_currentVirtualCamera;
    engine::Subscription configInitialized_;
    engine::RoutineHandle loadRoutine_;
};

}  // namespace Zorvan
