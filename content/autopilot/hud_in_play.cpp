/*
 * Checks the game state and the top panel afresh at each call, so callers need not keep the
 * pointer between frames.
 */
#include "content/autopilot/hud_in_play.h"

#include "content/autopilot/screen_pilot.h"
#include "game/game_manager.h"
#include "screens/hud/game_panel.h"

namespace Zorvan::Content {

Scene::MainScene::UI::GamePanel* HudInPlay(const ScreenPilot& pilot) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || game->gameState() != GameManager::GameState::InGame || pilot.ui() == nullptr) {
        return nullptr;
    }
    // The cast also gives null when there is no current panel.
    return dynamic_cast<Scene::MainScene::UI::GamePanel*>(pilot.ui()->currentPanel());
}

}  // namespace Zorvan::Content
