// UICurrencyUpdater: a whole-number text that rolls towards a target value.
//
//   updater.UpdateValue(120, 450);     // only stores where to roll from and to
//   updater.TriggerUpdate(1.f);        // rolls over one second; onAnimationEndEvent at the end
//
// The value moves linearly; the text (the Text on the same object, written "n0" with
// thousands separators in the application's culture) changes at the end of each frame
// in which its whole part changed. A roll started during another continues from the
// value shown. When enabled it rolls to a pending target (m_animateOnEnable) or shows it.
#pragma once

#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Zorvan::UI {

class UICurrencyUpdater : public engine::Component {
  public:
    float animDuration = 1.f;
    engine::Event<> onAnimationEndEvent;
    int lastDisplayedValue = 0;
    int toDisplayValue = 0;
    int currentDisplayedValue = 0;
    bool m_animateOnEnable = true;

    void UpdateValue(int from, int to, bool animate = true);
    void TriggerUpdate(float duration);
    void UpdateValue();
    void SetAmount(int amount);

    int currentDisplayed() const { return m_currentDisplayed; }
    bool isRolling() const;

    void OnCreate() override;
    void OnEnable() override;

  private:
    engine::Routine RollCR(int from, int to);

    engine::Ref<engine::Text> field;
    int m_currentDisplayed = 0;
    engine::RoutineHandle currentCoroutine;
};

}  // namespace Zorvan::UI
