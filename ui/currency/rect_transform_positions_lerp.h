// RectTransformPositionsLerp: slides a rectangle between a few set positions, easing
// out as it closes in (each frame it covers m_damp x frame time of the remaining gap and
// snaps once within m_minOffsetToValidate).
//
//   slider.SetPos(1, false);   // glide to m_poses[1]
//   slider.SetPos(0, true);    // jump to m_poses[0]
//
// A glide asked of an inactive object is ignored (the index is not remembered either);
// disabling the object during a glide snaps it to its target. Fields the template sets:
// m_rect (defaults to the object's own rectangle), m_poses, optionally m_damp and
// m_minOffsetToValidate.
#pragma once

#include <vector>

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class RectTransformPositionsLerp : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> m_rect;
    std::vector<engine::Vec2> m_poses;
    float m_damp = 3.f;
    float m_minOffsetToValidate = 0.05f;

    void SetPos(int index, bool instant);

    int currentIndex() const { return m_currentIndex; }
    bool isInLerp() const { return m_isInLerp; }

    void OnDisable() override;

  private:
    engine::RectTransform& rect();
    engine::Routine LerpCR();

    float m_currentOffset = 999.f;
    int m_currentIndex = 0;
    bool m_isInLerp = false;
};
