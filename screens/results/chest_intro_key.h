// ChestIntroKey: one key icon of the chest room's intro: it pops in with its glow and
// sparkle, one after another.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/animation_curve.h"

class ChestIntroKey : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> m_keyImg;
    engine::Ref<engine::RectTransform> m_backKeyImg;
    engine::Ref<engine::ParticleSystemComponent> m_showPS;
    engine::AnimationCurve m_keyCurve;

    // Hidden, both images at scale 0, the sparkle stopped.
    void ResetAll();
    // Shown: the key scales in along m_keyCurve, the glow with OutBack, both over 1 s.
    void Show();
};
