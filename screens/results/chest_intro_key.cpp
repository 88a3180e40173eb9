/*
 * Puts one key into an invisible start pose and pops it in from there; ResetAll has to run before
 * Show, or the scale tweens do not start from 0.
 */
#include "screens/results/chest_intro_key.h"

#include "engine/core/object.h"
#include "engine/tween/transform_tweens.h"

void ChestIntroKey::ResetAll() {
    object().SetActive(false);
    for (const auto& image : {m_keyImg, m_backKeyImg}) {
        if (image) {
            image->transform().SetLocalScale(engine::Vec3(0.f));
        }
    }
    if (m_showPS) {
        m_showPS->Stop(engine::ParticleStop::StopEmittingAndClear);
    }
}

void ChestIntroKey::Show() {
    object().SetActive(true);
    if (m_keyImg) {
        // With no curve set, the key eases like the glow behind it.
        const engine::Easing ease =
            m_keyCurve.empty() ? engine::Easing(engine::Ease::OutBack) : engine::Easing(m_keyCurve);
        engine::ScaleTo(m_keyImg->transform(), 1.f, 1.f, ease);
    }
    if (m_backKeyImg) {
        engine::ScaleTo(m_backKeyImg->transform(), 1.f, 1.f, engine::Ease::OutBack);
    }
    if (m_showPS) {
        m_showPS->Play();
    }
}
