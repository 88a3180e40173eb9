// NetworkAlertPopup: tells the player the game cannot reach the network. Its background
// dims in as it appears; the close button lets the message sink off the bottom of the
// screen and the dim fade out before the popup closes. Each showing starts from the
// panel in place. Fields the template sets: the close button, the panel and the
// background image.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/closable_popup.h"
#include "ui/push_button.h"

namespace Zorvan::Scene::MainScene::UI {

class NetworkAlertPopup : public Zorvan::UI::AClosablePopup {
  public:
    static constexpr float kBackgroundAlpha = 0.45f;

    engine::Ref<Zorvan::UI::PushButton> m_closeAnimButton;
    engine::Ref<engine::RectTransform> m_panel;
    engine::Ref<engine::UiImage> m_background;
    float m_panelContainerScreenYDelta = 0.f;

    void OnCloseClick();

    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void FadeIn();
    void KillTweens();

    bool m_started = false;
    float m_panelStartY = 0.f;
    engine::Tween m_panelTween, m_backgroundTween;
    engine::Subscription m_closeClicked;
};

}  // namespace Zorvan::Scene::MainScene::UI
