// ModalPopAnimation: the show and hide of a popup whose dark modal fades in while its
// main container grows from nothing, and whose effect bursts as it opens. Hiding fades
// the modal out and shrinks the container back within the hide duration.
//
// A popup holds one beside the fields its template sets and hands it its hooks:
//
//   ModalPopAnimation m_pop{m_modalImg, m_mainContainerRectTfm, m_openPS};
//   void OnCreate() override { m_pop.TakeShownColor(); ... }      // before the first reset
//   void ResetToHiddenValue() override { m_pop.Reset(); }
//   engine::Routine ShowPopupCR(float delay, bool) override {
//       return m_pop.ShowCR(*this, delay, m_showDurationWFS, m_showCurve);
//   }
//   engine::Routine HidePopupCR(float delay, bool) override {
//       return m_pop.HideCR(*this, delay, m_hideDurationWFS);
//   }
//
// The references are read each time they are needed, so a template may set the fields
// after the popup was made, and a part that is missing is simply not animated.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/color.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "ui/ui_popup.h"

namespace Zorvan::UI {

class ModalPopAnimation {
  public:
    // How long the modal takes to darken, whatever the popup's show duration.
    static constexpr float kModalShowSeconds = 0.5f;

    ModalPopAnimation(const engine::Ref<engine::UiImage>& modal,
                      const engine::Ref<engine::RectTransform>& container,
                      const engine::Ref<engine::ParticleSystemComponent>& openEffect,
                      engine::Color shownColor = engine::Color::Black());
    ModalPopAnimation(const ModalPopAnimation&) = delete;
    ModalPopAnimation& operator=(const ModalPopAnimation&) = delete;

    // The modal's present colour becomes the colour it is shown in.
    void TakeShownColor();
    engine::Color shownColor() const { return m_shownColor; }

    // Stops the tweens and puts the modal (clear) and the container (scale 0) as hidden.
    void Reset();
    // Stops the tweens where they are.
    void Kill();

    // Waits `delay`, then darkens the modal, grows the container over `duration` eased by
    // `ease`, plays the open effect and lets the popup take clicks.
    engine::Routine ShowCR(AUIPopup& popup, float delay, float duration, engine::Easing ease);
    // Stops the popup taking clicks, waits `delay`, fades and shrinks over `duration`, then
    // tells the popup its hide has finished.
    engine::Routine HideCR(AUIPopup& popup, float delay, float duration);

  private:
    engine::Color HiddenColor() const { return {m_shownColor.r, m_shownColor.g, m_shownColor.b, 0.f}; }

    const engine::Ref<engine::UiImage>& m_modal;
    const engine::Ref<engine::RectTransform>& m_container;
    const engine::Ref<engine::ParticleSystemComponent>& m_openEffect;
    engine::Color m_shownColor;
    engine::Tween m_modalTween;
    engine::Tween m_containerTween;
};

}  // namespace Zorvan::UI
