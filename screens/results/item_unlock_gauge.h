// ItemUnlockGauge: the win panel's progress towards an item, one step per won level.
//
//   gauge.SetInstantInitValue("skin_red");   // shows the saved progress and the item's icon
//   gauge.AnimateGauge();                    // fills one step, saves, then raises the event
//
// Each fill adds 1 / levelCountToUnlockBonus to the saved levelGiftProgression. Reaching
// 1 (or a little over it, from the sum of floats) plays the completed state and stores
// 0; the gauge itself grants nothing. The bar's width in UI units is the percentage, so
// the template makes the full bar 100 units wide (scaling its parent to the size it
// wants). The percentage reads unrounded before the fill and rounded (halves to even)
// while it fills. Fields the template sets: the rectangles, images, texts, the two
// object lists and the effect (optional).
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/raw_image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_image.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class ItemUnlockGauge : public engine::Component {
  public:
    // Raised at the end of every fill: true when it completed the gauge.
    static inline engine::Event<bool> onAnimationFinishAction;

    float m_gaugeTimer = 1.f;
    engine::Ref<engine::RectTransform> m_parentRectTfm;
    engine::Ref<engine::RectTransform> m_gaugeRectTfm;
    engine::Ref<engine::RawImage> m_innerGaugeRawImg;
    engine::Ref<engine::Text> m_completionPercentTxt;
    engine::Ref<engine::UiImage> m_perviewImg;
    std::vector<engine::Ref<engine::Object>> m_notCompleteGOArray;
    std::vector<engine::Ref<engine::Object>> m_completedGOArray;
    engine::Ref<engine::ParticleSystemComponent> m_completePS;

    float currentProgression() const { return m_currentProgression; }
    float targetProgression() const { return m_targetProgression; }

    void SetInstantInitValue(const std::string& p_previewSprite);
    void AnimateGauge();

    void OnDestroy() override;

  private:
    void SetBar(float progression);
    void SetCompleted(bool completed);
    engine::Routine FillCR();

    float m_currentProgression = 0.f;
    float m_targetProgression = 0.f;
    float m_gaugeInc = 0.f;
    engine::Tween m_highlightTween, m_barTween, m_progressTween;
};

}  // namespace Zorvan
