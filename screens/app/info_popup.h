// AInfoPopup: the base of the small animated notices (a purchase confirmed, purchases
// restored). Its dark modal fades in while its main container grows from nothing, eased
// by m_showCurve; hiding fades and shrinks them back within the hide duration. Fields the
// template sets: m_modalImg, m_mainContainerRectTfm, m_showCurve, optionally m_openPS
// and the closable popup's close button.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/ease.h"
#include "ui/closable_popup.h"
#include "ui/kit/modal_pop_animation.h"

namespace Zorvan {

class AInfoPopup : public UI::AClosablePopup {
  public:
    engine::Ref<engine::UiImage> m_modalImg;
    engine::Ref<engine::RectTransform> m_mainContainerRectTfm;
    engine::Easing m_showCurve = engine::Easing(engine::Ease::OutBack);
    engine::Ref<engine::ParticleSystemComponent> m_openPS;

    // Records the modal's colour before the base creation hides it.
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void ResetToHiddenValue() override;
    engine::Routine ShowPopupCR(float delay, bool instant) override;
    engine::Routine HidePopupCR(float delay, bool instant) override;

  protected:
    AInfoPopup() = default;

  private:
    UI::ModalPopAnimation m_pop{m_modalImg, m_mainContainerRectTfm, m_openPS};
};

}  // namespace Zorvan
