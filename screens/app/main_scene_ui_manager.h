// MainSceneUIManager: the main scene's UI manager. Every panel, popup and top canvas of
// the scene is registered with it when the scene is built (content/screens/), and back
// on the root panel opens the leave-game popup.
//
// The home panel is the one the scene opens first and the one screens go back to; the
// scene's build names it (m_homePanel), so the scene flow and the other screens reach it
// without knowing its class:
//
//   ui.OpenHomePanelWithFade([] { ReloadLevel(); }, 0.f, false, true);
#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "ui/ui_manager.h"

namespace Zorvan::Scene::MainScene {
class MainSceneManager;
}

namespace Zorvan::Scene::MainScene::UI {

class MainSceneUIManager : public Zorvan::UI::AUIManager {
  public:
    // The scene manager when it is the main scene's, else null.
    MainSceneManager* sceneManager() const;

    engine::Ref<Zorvan::UI::AUIPanel> m_homePanel;

    // Open the home panel like OpenPanel and OpenPanelWithFade; without one they throw
    // UIManagerError.
    Zorvan::UI::AUIPanel& OpenHomePanel();
    Zorvan::UI::AUIPanel& OpenHomePanelWithFade(std::function<void()> onFadeInComplete, float showDelay,
                                                bool showInstantAfterFade, bool pushHistory);

    void OnLeaveRootPanel() override;

  private:
    Zorvan::UI::AUIPanel& HomePanel() const;
};

}  // namespace Zorvan::Scene::MainScene::UI
