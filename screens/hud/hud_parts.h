// The game panel's small parts: the level progress gauge (LevelGaugeProgression), one
// key icon of the key display (HUDKey) and a canvas that fades itself in (TutoCanvas),
// plus the orbit that circles the tutorial hand around the steering wheel.
#pragma once

#include <array>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class LevelGaugeProgression : public engine::Component {
  public:
    std::array<engine::Ref<engine::Text>, 2> m_levelTextArray;
    engine::Ref<engine::UiImage> m_gaugeImg;

    void SetTexts(const std::string& text0, const std::string& text1);
    void UpdateGauge(float fillAmount);
};

class TutoCanvas : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> m_canvasGroup;

    void OnStart() override;
    void OnDestroy() override { m_fade.Kill(); }

  private:
    void StartHide();
    engine::Tween m_fade;
};

// Turns its node about its pivot, one turn every m_period seconds: a child placed off
// the pivot circles it.
class OrbitAnimator : public engine::Component {
  public:
    float m_period = 1.6f;
    bool m_clockwise = true;

    void OnFrame() override;

  private:
    float m_angle = 0.f;
};

}  // namespace Zorvan

class HUDKey : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> m_keyImg;
    engine::Ref<engine::ParticleSystemComponent> m_showPS;
    engine::AnimationCurve m_keyCurve{{{0.f, 0.f}, {0.6f, 1.2f}, {1.f, 1.f}}};

    void ResetAll();
    void SetVisible(bool visible, bool instant);
    bool visible() const { return m_visible; }

    void OnDestroy() override { m_scaleTween.Kill(); }

  private:
    engine::Tween m_scaleTween;
    bool m_visible = false;
};
