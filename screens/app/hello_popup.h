// HelloPopup: a greeting with an OK button; counts how often it finished showing.
#pragma once

#include "screens/app/info_popup.h"

namespace Zorvan::Scene::MainScene::UI {

class HelloPopup final : public AInfoPopup {
  public:
    void OnShowFinished() override;
    int timesShown = 0;
};

}  // namespace Zorvan::Scene::MainScene::UI
