// MainSceneUIManager: the main scene's UI manager. Every panel, popup and top canvas of
// the scene is registered with it when the scene is built (content/screens/), and back
// on the root panel opens the leave-game popup.
#pragma once

#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene {
class MainSceneManager;
}

namespace Zorvan::Scene::MainScene::UI {

class MainSceneUIManager : public Zorvan::UI::AUIManager {
  public:
    // The scene manager when it is the main scene's, else null.
    MainSceneManager* sceneManager() const;

    void OnLeaveRootPanel() override;
};

}  // namespace Zorvan::Scene::MainScene::UI
