/*
 * Moves a rectangle between two stored positions and fades its group alpha, either at once or by
 * tweens. SetVisible records the wanted state, stops what is running, then sets or animates each
 * enabled property towards its target. The positions are captured on first use, so the layout must
 * place the rectangle before then.
 */
#include "ui/move_and_fade_rect_transform.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan {

engine::RectTransform& MoveAndFadeRectTransform::rect() {
    if (!m_rectTfm) {
        m_rectTfm = &engine::RequireRectTransform(object());
    }
    return *m_rectTfm;
}

const std::array<engine::Vec2, 2>& MoveAndFadeRectTransform::PosesArray() {
    // Captured only once, since later calls may find the rectangle hidden or halfway. Standing at
    // (0, -60) with an offset of (0, 400), it hides at (0, 340).
    if (!m_posesArray) {
        const engine::Vec2 shown = rect().anchoredPosition();
        m_posesArray = std::array<engine::Vec2, 2>{shown + m_HideOffset, shown};
    }
    return *m_posesArray;
}

void MoveAndFadeRectTransform::SetVisible(int posIndex, bool instant) {
    SetVisible(posIndex == 1, instant);
}

void MoveAndFadeRectTransform::SetVisible(bool visible, bool instant) {
    m_isVisible = visible;
    // A reversal halfway must stop the old tweens, or both directions would write the same values.
    m_fadeTween.Pause();
    m_fadeTween.Kill();
    if (UseMoveTween()) {
        m_moveTween.Pause();
        m_moveTween.Kill();
    }
    const float alpha = visible ? 1.f : 0.f;
    const engine::Vec2 position = PosesArray()[visible ? 1 : 0];

    if (instant) {
        if (UseFadeTween()) {
            m_canvasGroup->SetAlpha(alpha);
        }
        if (UseMoveTween()) {
            rect().SetAnchoredPosition(position);
        }
        // The instant path does not raise onTweenFinishAction.
        return;
    }
    if (UseFadeTween()) {
        m_fadeTween = engine::FadeTo(*m_canvasGroup, alpha, m_duration, engine::Ease::Linear)
                          .OnComplete([self = engine::Ref<MoveAndFadeRectTransform>(this)] {
                              if (self) {
                                  self->OnTweenComplete();
                              }
                          });
    }
    if (UseMoveTween()) {
        m_moveTween = engine::AnchoredPositionTo(rect(), position, m_duration, m_easeType);
    }
}

void MoveAndFadeRectTransform::OnTweenComplete() {
    onTweenFinishAction.Invoke();
}

}  // namespace Zorvan
