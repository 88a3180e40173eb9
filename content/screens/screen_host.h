// The host of the main scene's screens: one canvas (1080x1920 reference, matching the
// width or the height by aspect) with the MainSceneUIManager, and the layers every
// screen goes into, bottom to top: panels, top canvases (the money bar), popups, the
// busy overlay, the fade curtain. It also holds the shared services of the screens: the
// fade (FXManager with its curtain and the camera's shake helper), the click sounds and
// the HUD's input facade (InputManager, TouchManager).
//
// A screen is added with one line in screen_registry.cpp: a function that builds the
// screen into the host and registers it, e.g.
//
//   void BuildShopPanel(ScreenHost& host) {
//       ShopPanel& shop = Kit::MakePanel<ShopPanel>(host.panels(), "ShopPanel");
//       ...                                  // the layout, with the ui/kit builders
//       host.Register(shop);
//   }
//
// A service popup is one line of screens/app/popups.list instead (see service_popups.h).
#pragma once

#include <functional>
#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/fwd.h"
#include "game/input/input_manager.h"
#include "screens/app/main_scene_ui_manager.h"
#include "ui/top_canvas.h"
#include "ui/ui_panel.h"
#include "ui/ui_popup.h"

namespace Zorvan::Content {

class ScreenHost {
  public:
    ScreenHost(engine::RectTransform& root, Scene::MainScene::UI::MainSceneUIManager& ui,
               InputControllers::InputManager& input);

    engine::RectTransform& root() const { return root_; }
    engine::RectTransform& panels() const { return panels_; }
    engine::RectTransform& topCanvases() const { return topCanvases_; }
    engine::RectTransform& popups() const { return popups_; }
    engine::RectTransform& overlays() const { return overlays_; }
    Scene::MainScene::UI::MainSceneUIManager& ui() const { return ui_; }
    InputControllers::InputManager& input() const { return input_; }

    // Registers the screen with the manager and puts its click blocker over its content.
    void Register(UI::AUIPanel& panel);
    void Register(UI::AUIPopup& popup);
    void Register(UI::AUITopCanvas& topCanvas) { ui_.m_topCanvases.emplace_back(&topCanvas); }

  private:
    engine::RectTransform& root_;
    engine::RectTransform& panels_;
    engine::RectTransform& topCanvases_;
    engine::RectTransform& popups_;
    engine::RectTransform& overlays_;
    Scene::MainScene::UI::MainSceneUIManager& ui_;
    InputControllers::InputManager& input_;
};

using ScreenBuilder = std::function<void(ScreenHost&)>;

// Every screen of the main scene, in drawing order within its layer.
const std::vector<ScreenBuilder>& RegisteredScreens();

// Builds the canvas, the manager, the shared services and every registered screen.
// `cameraObject` carries the camera brain the shake helper works on (may be null).
Scene::MainScene::UI::MainSceneUIManager& BuildScreenHost(engine::World& world, engine::Object* cameraObject);

// The screens' layouts (content/screens/*_layout.cpp).
void BuildMainPanel(ScreenHost& host);
void BuildGamePanel(ScreenHost& host);
void BuildLeaveGamePopup(ScreenHost& host);
void BuildMoneyBar(ScreenHost& host);
void BuildWinPanel(ScreenHost& host);
void BuildLosePopup(ScreenHost& host);
void BuildItemUnlockPopup(ScreenHost& host);
void BuildChestRoomPanel(ScreenHost& host);
void BuildBonusCardsPanel(ScreenHost& host);
void BuildShopPanel(ScreenHost& host);

}  // namespace Zorvan::Content
