/*
 * Runs a popup's opening and closing as coroutines that start tweens on the modal and the
 * container. Reset gives the hidden state from which ShowCR animates, and HideCR returns to it
 * before notifying the popup. Both directions share the two tween handles, so Kill can stop
 * whichever is running.
 */
#include "ui/kit/modal_pop_animation.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan::UI {

// The three Refs are held by reference, not copied, so they must outlive this object.
ModalPopAnimation::ModalPopAnimation(const engine::Ref<engine::UiImage>& modal,
                                     const engine::Ref<engine::RectTransform>& container,
                                     const engine::Ref<engine::ParticleSystemComponent>& openEffect,
                                     engine::Color shownColor)
    : m_modal(modal), m_container(container), m_openEffect(openEffect), m_shownColor(shownColor) {}

// Calling this after Reset would record the cleared colour, and the modal would then fade to an
// alpha of 0.
void ModalPopAnimation::TakeShownColor() {
    if (const engine::UiImage* modal = m_modal.get()) {
        m_shownColor = modal->color();
    }
}

void ModalPopAnimation::Kill() {
    m_modalTween.Kill();
    m_containerTween.Kill();
}

void ModalPopAnimation::Reset() {
    Kill();
    if (engine::UiImage* modal = m_modal.get()) {
        modal->SetColor(HiddenColor());
    }
    if (engine::RectTransform* container = m_container.get()) {
        container->transform().SetLocalScale(engine::Vec3(0.f));
    }
}

engine::Routine ModalPopAnimation::ShowCR(AUIPopup& popup, float delay, float duration, engine::Easing ease) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    if (engine::UiImage* modal = m_modal.get()) {
        m_modalTween = engine::ColorTo(*modal, m_shownColor, kModalShowSeconds);
    }
    if (engine::RectTransform* container = m_container.get()) {
        m_containerTween = engine::ScaleTo(container->transform(), 1.f, duration, ease);
    }
    if (engine::ParticleSystemComponent* effect = m_openEffect.get()) {
        effect->Stop();
        effect->Play();
    }
    // Reached as soon as the tweens start, so clicks are accepted while the container is still
    // growing.
    popup.SetCanClick(true);
}

engine::Routine ModalPopAnimation::HideCR(AUIPopup& popup, float delay, float duration) {
    popup.SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    // A show fade may still be running, and it would compete for the same colour.
    m_modalTween.Kill();
    if (engine::UiImage* modal = m_modal.get()) {
        m_modalTween = engine::ColorTo(*modal, HiddenColor(), duration);
    }
    if (engine::RectTransform* container = m_container.get()) {
        m_containerTween = engine::ScaleTo(container->transform(), 0.f, duration, engine::Ease::InQuad);
    }
    // The full duration passes even when both parts are missing, so the popup is still told.
    co_await engine::Wait(duration);
    popup.OnHideFinished();
}

}  // namespace Zorvan::UI
