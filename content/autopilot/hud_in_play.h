// The HUD a driving hand may work: the game panel on top while its level is in play.
//
//   auto* hud = HudInPlay(pilot);
//   if (hud == nullptr) { /* lift the fingers */ return; }
//
// Null outside a level, on another screen, or once the level has ended (the finisher,
// the win or the fail), when the fingers have nothing to drive.
#pragma once

namespace Zorvan::Scene::MainScene::UI {
class GamePanel;
}

namespace Zorvan::Content {

class ScreenPilot;

Scene::MainScene::UI::GamePanel* HudInPlay(const ScreenPilot& pilot);

}  // namespace Zorvan::Content
