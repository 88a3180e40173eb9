/*
 * Quits the application outright when the player accepts the popup's question.
 */
#include "ui/leave_game_popup.h"

#include "app/application_manager.h"

namespace Zorvan::Scene::MainScene::UI {

void LeaveGamePopup::OnAcceptButtonPressed() {
    ApplicationManager::Quit();
}

}  // namespace Zorvan::Scene::MainScene::UI
