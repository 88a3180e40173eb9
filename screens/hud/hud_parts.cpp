/*
 * Drives small HUD animations through tween handles kept in the components and through a per-frame
 * rotation. A later fade or scale first kills the one still running, so that two tweens do not
 * write the same value. Hiding the tutorial canvas ends by deactivating its object, while a hidden
 * key stays active at scale zero.
 */
#include "screens/hud/hud_parts.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

void LevelGaugeProgression::SetTexts(const std::string& text0, const std::string& text1) {
    if (engine::Text* t = m_levelTextArray[0].get()) {
        t->SetText(text0);
    }
    if (engine::Text* t = m_levelTextArray[1].get()) {
        t->SetText(text1);
    }
}

void LevelGaugeProgression::UpdateGauge(float fillAmount) {
    if (engine::UiImage* gauge = m_gaugeImg.get()) {
        gauge->SetFillAmount(fillAmount);
    }
}

void TutoCanvas::OnStart() {
    object().SetActive(true);
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        group->SetAlpha(0.f);
        m_fade = engine::FadeTo(*group, 1.f, 0.5f);
    }
}

void TutoCanvas::StartHide() {
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        m_fade.Kill();
        // The callback holds a Ref and tests it, because the component can be gone by the time the
        // half-second fade ends.
        m_fade = engine::FadeTo(*group, 0.f, 0.5f).OnComplete([self = engine::Ref<TutoCanvas>(this)] {
            if (self) {
                self->object().SetActive(false);
            }
        });
    }
}

void OrbitAnimator::OnFrame() {
    if (m_period <= 0.f) {
        return;
    }
    // Unscaled time keeps the orbit turning while the game's time is stopped. A 0.016 s frame at a
    // period of 1.6 turns 3.6 degrees.
    m_angle += (m_clockwise ? -360.f : 360.f) * time().unscaledDeltaTime / m_period;
    // Drops whole turns so the float keeps its precision: -361.8 / 360 truncates to -1, which
    // leaves -1.8.
    m_angle -= 360.f * static_cast<float>(static_cast<int>(m_angle / 360.f));
    transform().SetLocalEulerAngles(engine::Vec3(0.f, 0.f, m_angle));
}

}  // namespace Zorvan

void HUDKey::ResetAll() {
    m_scaleTween.Kill();
    m_visible = false;
    if (engine::RectTransform* key = m_keyImg.get()) {
        key->transform().SetLocalScale(engine::Vec3(0.f));
    }
    if (engine::ParticleSystemComponent* ps = m_showPS.get()) {
        ps->Stop(engine::ParticleStop::StopEmittingAndClear);
    }
}

void HUDKey::SetVisible(bool visible, bool instant) {
    m_visible = visible;
    engine::RectTransform* key = m_keyImg.get();
    if (key == nullptr) {
        return;
    }
    m_scaleTween.Kill();
    if (instant) {
        key->transform().SetLocalScale(engine::Vec3(visible ? 1.f : 0.f));
        return;
    }
    if (!visible) {
        m_scaleTween = engine::ScaleTo(key->transform(), 0.f, 1.f, engine::Ease::Linear);
        return;
    }
    if (engine::ParticleSystemComponent* ps = m_showPS.get()) {
        ps->Play();
    }
    // The default curve reaches 1.2 at 0.6 of the time, so the icon overshoots its full size and
    // then settles at 1.
    m_scaleTween = engine::ScaleTo(key->transform(), 1.f, 1.f).SetEase(m_keyCurve);
}
