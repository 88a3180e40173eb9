/*
 * Shows the game panel at each level start with its player-at-wheel flag cleared, through a
 * component that listens for the level start event.
 */
#include "content/scenes/autopilot_screens.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/game_manager.h"
#include "screens/app/main_scene_ui_manager.h"
#include "screens/hud/game_panel.h"

namespace Zorvan::Content {

namespace {

class AutopilotScreens : public engine::Component {
  public:
    void OnCreate() override {
        m_levelStart = GameManager::onLevelStart.Subscribe([this] { OnLevelStart(); });
    }
    // The callback captures `this`, so the subscription must not outlive the component.
    void OnDestroy() override { m_levelStart.Reset(); }

  private:
    void OnLevelStart() {
        auto* ui = world().FindObjectOfType<Scene::MainScene::UI::MainSceneUIManager>();
        if (ui == nullptr) {
            return;
        }
        using Scene::MainScene::UI::GamePanel;
        GamePanel& hud = ui->GetPanel<GamePanel>();
        // Cleared before the panel is opened and initialised, so both steps run with the flag
        // already false.
        hud.m_playerAtWheel = false;
        if (ui->currentPanel() != &hud) {
            ui->OpenPanel<GamePanel>();
        }
        // Runs even when the panel was already open.
        hud.Init();
    }

    engine::Subscription m_levelStart;
};

}  // namespace

void FollowAutopilotOnScreens(engine::World& world) {
    world.CreateObject("AutopilotScreens").AddComponent<AutopilotScreens>();
}

}  // namespace Zorvan::Content
