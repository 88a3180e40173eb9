// MoveAndFadeRectTransform: slides and fades one part of a screen in and out.
//
//   container.SetVisible(true);          // slide to the shown position and fade in
//   container.SetVisible(false, true);   // snap to hidden
//
// The shown position is where the rectangle stands the first time it is animated; the
// hidden one is that plus m_HideOffset (zero: no movement). With a group alpha
// (m_canvasGroup) visibility also fades it, linearly; without one nothing fades. Only
// the fade reports its end, through onTweenFinishAction. Fields the template sets:
// m_rectTfm (defaults to the object's own rectangle), m_canvasGroup (optional),
// m_HideOffset, m_easeType, m_duration.
#pragma once

#include <array>
#include <optional>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/action.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class MoveAndFadeRectTransform : public engine::Component {
  public:
    engine::Action onTweenFinishAction;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::RectTransform> m_rectTfm;
    engine::Vec2 m_HideOffset{0.f};
    engine::Easing m_easeType = engine::Ease::OutQuad;
    float m_duration = 0.5f;

    // Index 0 the hidden position, 1 the shown one; captured on first use.
    const std::array<engine::Vec2, 2>& PosesArray();
    bool IsVisible() const { return m_isVisible; }
    bool UseMoveTween() const { return m_HideOffset != engine::Vec2(0.f); }
    bool UseFadeTween() const { return static_cast<bool>(m_canvasGroup); }

    void SetVisible(bool visible, bool instant = false);
    // Visible exactly when `posIndex` is 1.
    void SetVisible(int posIndex, bool instant = false);
    void OnTweenComplete();

    engine::RectTransform& rect();

  private:
    engine::Tween m_fadeTween;
    engine::Tween m_moveTween;
    std::optional<std::array<engine::Vec2, 2>> m_posesArray;
    bool m_isVisible = false;
};

}  // namespace Zorvan
