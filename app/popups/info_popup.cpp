/*
 * Opens and closes a popup by fading its modal image and scaling its container. OnCreate captures
 * the image's color as the shown target, OnEnable snaps both parts to hidden, and the show and
 * hide coroutines animate between those states through two shared tween handles.
 */
#include "app/popups/info_popup.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

namespace {
constexpr float kModalShowSeconds = 0.5f;
}

void AInfoPopup::OnCreate() {
    // Read before ResetToHiddenValue overwrites it; otherwise the show fade would end at the
    // hidden color.
    if (engine::UiImage* modal = m_modalImg.get()) {
        m_modalColor = modal->color();
    }
    UI::AClosablePopup::OnCreate();
}

void AInfoPopup::OnEnable() {
    UI::AClosablePopup::OnEnable();
    ResetToHiddenValue();
}

void AInfoPopup::OnDestroy() {
    m_modalTween.Kill();
    m_containerTween.Kill();
    UI::AClosablePopup::OnDestroy();
}

void AInfoPopup::ResetToHiddenValue() {
    // Killed first, so a running fade cannot overwrite the hidden color set below.
    m_modalTween.Kill();
    if (engine::UiImage* modal = m_modalImg.get()) {
        modal->SetColor(HiddenModal());
    }
    m_containerTween.Kill();
    if (engine::RectTransform* container = m_mainContainerRectTfm.get()) {
        container->transform().SetLocalScale(engine::Vec3(0.f));
    }
}

engine::Routine AInfoPopup::ShowPopupCR(float delay, bool /*instant*/) {
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    if (engine::UiImage* modal = m_modalImg.get()) {
        m_modalTween = engine::ColorTo(*modal, m_modalColor, kModalShowSeconds);
    }
    if (engine::RectTransform* container = m_mainContainerRectTfm.get()) {
        m_containerTween = engine::ScaleTo(container->transform(), 1.f, m_showDurationWFS, m_showCurve);
    }
    if (engine::ParticleSystemComponent* ps = m_openPS.get()) {
        ps->Stop();
        ps->Play();
    }
    // Nothing waits for the tweens, so clicks are enabled while the popup is still opening.
    SetCanClick(true);
}

engine::Routine AInfoPopup::HidePopupCR(float delay, bool /*instant*/) {
    // Disabled before the delay, which therefore counts as closing time.
    SetCanClick(false);
    if (delay != 0.f) {
        co_await engine::Wait(delay);
    }
    m_modalTween.Kill();
    if (engine::UiImage* modal = m_modalImg.get()) {
        m_modalTween = engine::ColorTo(*modal, HiddenModal(), m_hideDurationWFS);
    }
    if (engine::RectTransform* container = m_mainContainerRectTfm.get()) {
        m_containerTween =
            engine::ScaleTo(container->transform(), 0.f, m_hideDurationWFS, engine::Ease::InQuad);
    }
    // Matches both tweens' duration: delay 0.5 and duration 0.3 reach OnHideFinished after about
    // 0.8 seconds.
    co_await engine::Wait(m_hideDurationWFS);
    OnHideFinished();
}

}  // namespace Zorvan
