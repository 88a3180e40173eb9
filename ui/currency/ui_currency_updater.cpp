/*
 * Rolls a number by a routine that adds speed times frame time. toDisplayValue is the target,
 * m_currentDisplayed follows the text during a roll, and currentDisplayedValue changes only once
 * an amount is settled, so a difference between it and the target means a roll is due.
 */
#include "ui/currency/ui_currency_updater.h"

#include <cmath>

#include "engine/core/world.h"
#include "ui/math_helper.h"

namespace Zorvan::UI {

void UICurrencyUpdater::OnCreate() {
    field = GetComponent<engine::Text>();
}

void UICurrencyUpdater::OnEnable() {
    if (currentDisplayedValue != toDisplayValue && m_animateOnEnable) {
        UpdateValue();
    } else {
        SetAmount(toDisplayValue);
    }
}

void UICurrencyUpdater::UpdateValue(int from, int to, bool animate) {
    lastDisplayedValue = from;
    toDisplayValue = to;
    if (!animate) {
        // Marks the target as already reached, so UpdateValue() finds nothing to roll.
        currentDisplayedValue = to;
    }
}

void UICurrencyUpdater::TriggerUpdate(float duration) {
    animDuration = duration;
    UpdateValue();
}

bool UICurrencyUpdater::isRolling() const {
    return currentCoroutine && world().routines().IsRunning(currentCoroutine);
}

void UICurrencyUpdater::UpdateValue() {
    if (!isActiveAndEnabled() || currentDisplayedValue == toDisplayValue) {
        return;
    }
    int from = lastDisplayedValue;
    if (isRolling()) {
        StopRoutine(currentCoroutine);
        // Goes on from the number in the text, not from the stored start, so it does not jump
        // back.
        from = m_currentDisplayed;
    }
    if (from == toDisplayValue) {
        SetAmount(toDisplayValue);
        return;
    }
    currentCoroutine = StartRoutine(RollCR(from, toDisplayValue));
}

engine::Routine UICurrencyUpdater::RollCR(int from, int to) {
    if (!isActiveAndEnabled() || animDuration <= 0.f) {
        SetAmount(to);
        onAnimationEndEvent.Invoke();
        co_return;
    }
    // From 120 to 450 over 1 s is 330 a second, so 285 shows halfway. The caller rules out equal
    // ends: with speed 0 the loop would never break.
    const double speed = (static_cast<double>(to) - from) / animDuration;
    double value = from;
    for (;;) {
        co_await engine::EndOfFrame();
        value += speed * time().frameDeltaTime;
        if ((speed > 0.0 && value >= to) || (speed < 0.0 && value <= to)) {
            break;
        }
        const int whole = static_cast<int>(std::trunc(value));
        if (whole != m_currentDisplayed) {
            m_currentDisplayed = whole;
            if (engine::Text* text = field.get()) {
                text->SetText(Helpers::MathHelper::FormatNumber(whole, "n0"));
            }
        }
    }
    SetAmount(to);
    onAnimationEndEvent.Invoke();
}

void UICurrencyUpdater::SetAmount(int amount) {
    if (engine::Text* text = field.get()) {
        text->SetText(Helpers::MathHelper::FormatNumber(amount, "n0"));
    }
    m_currentDisplayed = amount;
    currentDisplayedValue = amount;
}

}  // namespace Zorvan::UI
