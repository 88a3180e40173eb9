// Where the end-of-level screens lead. The scene that builds the screens fills the
// routes; a screen reads its own copy when it needs one.
//
//   routes.openHomeWithFade = [](AUIManager& ui, std::function<void()> covered) {
//       ui.OpenPanelWithFade<MainPanel>(std::move(covered));
//   };
//
// The chest room and the bonus cards are optional: while a route is empty the win
// panel skips that screen and goes home.
#pragma once

#include <functional>

namespace Zorvan::UI {
class AUIManager;
}

namespace Zorvan::Scene::MainScene::UI {

struct ResultRoutes {
    // Covers the screen, swaps to the home panel behind the fade, runs `onCovered` there.
    std::function<void(Zorvan::UI::AUIManager&, std::function<void()> onCovered)> openHomeWithFade;
    // Opens the chest room with deferred showing (after the win panel has hidden).
    std::function<void(Zorvan::UI::AUIManager&)> openChestRoom;
    // Opens the bonus cards with deferred showing and initialises them.
    std::function<void(Zorvan::UI::AUIManager&)> openBonusCards;
    // Continues the lost run where it failed (through the HUD, which tells the game).
    std::function<void(Zorvan::UI::AUIManager&)> revive;
};

}  // namespace Zorvan::Scene::MainScene::UI
