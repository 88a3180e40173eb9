// OfflineEarningNotificationPopup: asks the player to allow notifications about their
// offline earnings. Accepting stores the choice and hides the popup at once; declining
// is the confirm popup's own. Fields the template sets: those of AConfirmPopup.
#pragma once

#include "ui/confirm_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class OfflineEarningNotificationPopup : public Zorvan::UI::AConfirmPopup {
  public:
    void OnAcceptButtonPressed() override;
};

}  // namespace Zorvan::Scene::MainScene::UI
