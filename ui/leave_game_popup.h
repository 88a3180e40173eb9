// LeaveGamePopup: "Leave the game?" Accepting quits the application; declining, the
// close button or the back key close it like any closable popup. The main scene's UI
// manager opens it when back is pressed on the root panel.
#pragma once

#include "ui/confirm_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class MainSceneUIManager;

class LeaveGamePopup final : public Zorvan::UI::AConfirmPopup {
  public:
    // The owning manager as the main scene's manager; null for a manager of another
    // class. (A template so that this header needs no definition of that manager.)
    template <class Manager = MainSceneUIManager>
    Manager* mainSceneUIManager() const {
        return dynamic_cast<Manager*>(UIManager());
    }

    void OnAcceptButtonPressed() override;
};

}  // namespace Zorvan::Scene::MainScene::UI
