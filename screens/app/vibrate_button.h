// VibrateButton: a stand-alone vibration switch. A click flips the saved setting, applies
// it to the haptics (a MediumImpact pulse confirms it is on) and shows the matching
// picture. Fields the template sets: both sprites, the image and the button.
#pragma once

#include "engine/canvas/sprite.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class VibrateButton : public engine::Component {
  public:
    engine::Sprite m_vibration, m_noVibration;
    engine::Ref<engine::UiImage> m_image;
    engine::Ref<Zorvan::UI::PushButton> m_pushButton;

    void OnVibrateButtonClick();
    void ShowState();

    void OnCreate() override;
    void OnDestroy() override { m_clicked.Reset(); }

  private:
    engine::Subscription m_clicked;
};

}  // namespace Zorvan::Scene::MainScene::UI
