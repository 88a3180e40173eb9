/*
 * Animates a popup's backdrop and card by watching the popup's state instead of being called by
 * it. OnEnable sets the starting look and begins the show, OnFrame turns changes of state into a
 * new animation, and OnDisable stops the tweens. The m_hiding flag remembers the direction last
 * started, so each change triggers Animate once and not on every frame.
 */
#include "ui/kit/popup_transition.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan::UI {

void PopupTransition::OnEnable() {
    m_hiding = false;
    if (engine::CanvasGroup* dim = m_dim.get()) {
        dim->SetAlpha(0.f);
    }
    if (engine::CanvasGroup* card = m_cardGroup.get()) {
        card->SetAlpha(0.f);
    }
    if (engine::RectTransform* card = m_card.get()) {
        card->transform().SetLocalScale(engine::Vec3(0.8f, 0.8f, 1.f));
    }
    Animate(true, m_showDuration);
}

void PopupTransition::OnDisable() {
    m_dimTween.Kill();
    m_cardTween.Kill();
    m_scaleTween.Kill();
}

void PopupTransition::OnFrame() {
    const AUIPopup* popup = m_popup.get();
    if (popup != nullptr && popup->isHiding() && !m_hiding) {
        m_hiding = true;
        Animate(false, m_hideDuration);
    } else if (popup != nullptr && popup->isShowing() && m_hiding) {
        // A show that cancelled the hide.
        m_hiding = false;
        Animate(true, m_showDuration);
    }
}

// Old tweens are killed before new ones start, and the new ones run from the present alpha and
// scale, so a reversal midway does not jump.
void PopupTransition::Animate(bool visible, float duration) {
    const float alpha = visible ? 1.f : 0.f;
    m_dimTween.Kill();
    m_cardTween.Kill();
    m_scaleTween.Kill();
    // Popups animate on unscaled time: they also open while the game is paused.
    if (engine::CanvasGroup* dim = m_dim.get()) {
        m_dimTween = engine::FadeTo(*dim, alpha, duration, engine::Ease::Linear).SetUpdate(true);
    }
    if (engine::CanvasGroup* card = m_cardGroup.get()) {
        m_cardTween = engine::FadeTo(*card, alpha, duration, engine::Ease::Linear).SetUpdate(true);
    }
    if (engine::RectTransform* card = m_card.get()) {
        // Hiding ends at 0.85, not 0: the fade makes the card vanish, and the shrink only
        // accompanies it.
        const float scale = visible ? 1.f : 0.85f;
        m_scaleTween = engine::ScaleTo(card->transform(), engine::Vec3(scale, scale, 1.f), duration,
                                       visible ? engine::Ease::OutBack : engine::Ease::InQuad)
                           .SetUpdate(true);
    }
}

}  // namespace Zorvan::UI
