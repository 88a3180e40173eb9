// PopupTransition: the show and hide animation of a popup, beside any AUIPopup.
//
//   auto& t = popupRoot.AddComponent<PopupTransition>();
//   t.m_popup = &popup; t.m_dim = &dimGroup; t.m_card = &cardRect;
//
// When the popup's object is enabled the backdrop fades in and the card pops from 80%
// to full size; when the popup starts hiding (its hide routine runs) both go back out,
// within the popup's hide duration. It only animates: the popup keeps its own routines,
// so any popup class gets the same transition without replacing them.
#pragma once

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/ui_popup.h"

namespace Zorvan::UI {

class PopupTransition : public engine::Component {
  public:
    engine::Ref<AUIPopup> m_popup;
    engine::Ref<engine::CanvasGroup> m_dim;
    engine::Ref<engine::CanvasGroup> m_cardGroup;
    engine::Ref<engine::RectTransform> m_card;
    float m_showDuration = 0.3f;
    float m_hideDuration = 0.2f;

    bool isHidingShown() const { return m_hiding; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Animate(bool visible, float duration);

    engine::Tween m_dimTween, m_cardTween, m_scaleTween;
    bool m_hiding = false;
};

}  // namespace Zorvan::UI
