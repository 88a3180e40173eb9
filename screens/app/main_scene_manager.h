// MainSceneManager: the main scene's manager. At start it opens the home panel (the root
// of the panel history) once the configuration is initialised and announces the scene
// ready; OnQuit quits the application (saving on the way out).
#pragma once

#include "engine/core/ref.h"
#include "screens/app/scene_manager.h"

namespace Zorvan {
class GameManager;
}

namespace Zorvan::Scene::MainScene {

namespace UI {
class MainSceneUIManager;
}

class MainSceneManager : public ASceneManager {
  public:
    engine::Ref<GameManager> gameManager;

    bool rewardedShown() const { return m_rewardedShown; }
    void SetRewardedShown(bool shown) { m_rewardedShown = shown; }

    void CloseActivePopup(bool force);

    void OnCreate() override;
    void OnStart() override;
    void OnQuit() override;
    void OnDestroy() override;

  private:
    UI::MainSceneUIManager* MainUI() const;
    void InitMainPanel();

    bool m_rewardedShown = false;
    engine::Subscription m_configInitialized;
};

}  // namespace Zorvan::Scene::MainScene
