/*
 * Keeps the amount both as a float and as a whole 64-bit number, and moves the two together from a
 * start to an end. UpdateDisplay chooses between a burst, an instant change and a count; for a
 * count, CountCR drives ShowProgress frame by frame and finishes with ShowExact. ResetAll is the
 * common way back to rest: updates, bursts and shakes begin with it, so a new effect replaces the
 * old one instead of adding to it. Slides and fades have tweens of their own, which ResetAll
 * leaves running.
 */
#include "ui/currency/currency_counter.h"

#include <algorithm>
#include <cmath>

#include "app/application_manager.h"
#include "engine/canvas/canvas_tweens.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "ui/math_helper.h"

namespace Zorvan {

void CurrencyCounter::OnCreate() {
    // ResetAll and ShakeFx bring the text back to this colour.
    if (engine::Text* text = CounterText()) {
        m_initColor = text->color();
    }
}

void CurrencyCounter::OnDisable() {
    ResetAll();
}

// Null when the list is empty or its first reference holds nothing, so callers check before they
// animate.
engine::Text* CurrencyCounter::CounterText() const {
    return m_counterTextArray.empty() ? nullptr : m_counterTextArray.front().get();
}

void CurrencyCounter::SetCounterText(const std::string& text) {
    for (const engine::Ref<engine::Text>& t : m_counterTextArray) {
        if (t) {
            t->SetText(text);
        }
    }
}

// The compact format reads only `whole`, the number format only `amount`; callers pass both so
// that the choice stays here.
std::string CurrencyCounter::Format(std::uint64_t whole, float amount) const {
    if (m_useEngineeringNotation) {
        return m_prefix + Helpers::MathHelper::ConvertToEngineeringNotation(whole, 3, 3);
    }
    return m_prefix + Helpers::MathHelper::FormatNumber(amount, m_stringFormat);
}

void CurrencyCounter::ShowProgress(float fraction) {
    m_currentCurrency = m_currencyStart + fraction * m_currencyInc;
    // The whole amount is stepped from the exact ends, so a balance past float precision
    // still reads right (a float round trip of one near 2^64 would not).
    const bool up = m_exactFinal >= m_exactStart;
    // Unsigned subtraction wraps when taken the wrong way round, so the smaller end is always
    // taken from the larger.
    const std::uint64_t span = up ? m_exactFinal - m_exactStart : m_exactStart - m_exactFinal;
    // The fraction of a coin is dropped, as for any amount shown: down on the way up, and
    // also down (a whole coin more gone) on the way down.
    const long double moved = static_cast<long double>(span) * std::clamp(fraction, 0.f, 1.f);
    // A quarter of the way from 10 to 20, 2.5 is floored to 2 and 12 shows; from 20 to 10 it is
    // raised to 3 and 17 shows.
    const auto step = static_cast<std::uint64_t>(up ? std::floor(moved) : std::ceil(moved));
    // The cap keeps a rounded step from carrying the amount past the end of the count.
    m_exactShown = up ? m_exactStart + std::min(step, span) : m_exactStart - std::min(step, span);
    SetCounterText(Format(m_exactShown, m_currentCurrency));
}

void CurrencyCounter::ShowExact(std::uint64_t amount) {
    m_currentCurrency = static_cast<float>(amount);
    m_exactShown = amount;
    SetCounterText(Format(amount, m_currentCurrency));
}

// ---- counting -------------------------------------------------------------------------

void CurrencyCounter::SetCurrencyInstant(std::uint64_t currency, const std::string& prefix,
                                         bool useEngineeringNotation, const std::string& stringFormat) {
    m_prefix = prefix;
    m_useEngineeringNotation = useEngineeringNotation;
    m_stringFormat = stringFormat;
    // A count still running would overwrite the amount on its next frame.
    StopAllRoutines();
    // The stopped routine can no longer clear this itself, and isCounting() would stay true.
    m_t = kIdle;
    m_currencyFinal = static_cast<float>(currency);
    m_exactStart = m_exactFinal = currency;
    ShowExact(currency);
}

void CurrencyCounter::UpdateDisplay(std::uint64_t newCurrency, const std::string& prefix, float time,
                                    bool useEngineeringNotation, const std::string& stringFormat) {
    // Stops a running count first, so the amounts read below stay where it left them and the new
    // count carries on from there without a jump.
    ResetAll();
    m_prefix = prefix;
    m_useEngineeringNotation = useEngineeringNotation;
    m_stringFormat = stringFormat;
    m_currencyStart = m_currentCurrency;
    m_currencyFinal = static_cast<float>(newCurrency);
    m_exactStart = m_exactShown;
    m_exactFinal = newCurrency;
    // The change from the whole amounts: near the top of the range two floats apart by
    // thousands of coins can be equal.
    m_currencyInc = newCurrency >= m_exactStart ? static_cast<float>(newCurrency - m_exactStart)
                                                : -static_cast<float>(m_exactStart - newCurrency);

    const UISettings& ui = ApplicationManager::config().ui;
    // Exactly -1 asks for the configured time. Any other value is used as given; with 0 the
    // count's loop is skipped and the final amount shows at once.
    m_timer = time != -1.f ? time : ui.defaultCounterGainTimer;
    // With the default limit of 3, going from 100 to 103 bursts and going to 104 counts. An
    // unchanged amount also lands here and bursts without particles.
    if (std::abs(m_currencyInc) <= m_minCurrencyToInstantAndBurstUpdate) {
        ShowExact(newCurrency);
        BurstFx(m_currencyInc > 0.f);
        return;
    }
    if (!isActiveAndEnabled()) {
        // Nothing can count on a hidden object: the amount is simply there when it shows.
        ShowExact(newCurrency);
        return;
    }
    if (m_currencyInc > 0.f) {
        StartLoopTweenAndPS(true);
    } else {
        StartLoopTweenAndPS(false);
        // A loss replaces the gain time chosen above; this has to be settled before CountCR
        // starts, as it reads m_timer.
        m_timer = time != -1.f ? time : ui.defaultCounterLooseTimer;
    }
    StartRoutine(CountCR());
}

// Shows the amount for the elapsed share of m_timer, then waits a frame and adds that frame's
// time. From 100 to 200 over 1 s, the frame at 0.25 s shows 125.
engine::Routine CurrencyCounter::CountCR() {
    m_t = 0.f;
    while (m_t < m_timer) {
        ShowProgress(m_t / m_timer);
        co_await engine::NextFrame();
        m_t += time().frameDeltaTime;
    }
    m_t = kIdle;
    // The last step in the loop was still short of the end, so the exact target is written here.
    ShowExact(m_exactFinal);
    // Ends the pulse and the loop particles, which have no end of their own.
    ResetAll();
    if (m_useEndLoopBurst) {
        BurstFx(true);
    }
}

// ---- effects --------------------------------------------------------------------------

void CurrencyCounter::ResetAll() {
    StopAllRoutines();
    m_t = kIdle;
    if (engine::ParticleSystemComponent* loop = m_loopParticleSystem.get()) {
        loop->Stop();
    }
    // Killed before the scale and colour are restored, or a live tween would write over them on
    // its next step. The move and fade tweens are left out on purpose of the list, so an update
    // does not halt a slide.
    for (engine::Tween* t : {&m_burstTextTween, &m_burstIconTween, &m_textLoopTween, &m_iconLoopTween,
                             &m_shakeTween, &m_shakeColorTween}) {
        t->Kill();
    }
    if (engine::RectTransform* icon = m_iconRect.get()) {
        icon->transform().SetLocalScale(engine::Vec3(1.f));
    }
    if (engine::Text* text = CounterText()) {
        text->transform().SetLocalScale(engine::Vec3(1.f));
        text->SetColor(m_initColor);
    }
}

void CurrencyCounter::BurstFx(bool withPS) {
    // Brings both scales back to 1, so that quick bursts in a row each punch from the resting size
    // and do not build up.
    ResetAll();
    if (engine::RectTransform* icon = m_iconRect.get()) {
        m_burstIconTween = engine::PunchScale(icon->transform(), m_burstPunchScale, m_burstDuration, 10, 1.f);
    }
    if (engine::Text* text = CounterText()) {
        m_burstTextTween = engine::PunchScale(text->transform(), m_burstPunchScale, m_burstDuration, 10, 1.f);
    }
    if (engine::ParticleSystemComponent* burst = m_burstParticleSystem.get()) {
        // Stopping first restarts the particles from the beginning, and also cuts off an earlier
        // burst when this one has none.
        burst->Stop();
        if (withPS) {
            burst->Play();
        }
    }
}

// Does not call ResetAll, so it can run beside a count; UpdateDisplay has already reset everything
// by then.
void CurrencyCounter::StartLoopTweenAndPS(bool withPS) {
    if (engine::ParticleSystemComponent* loop = m_loopParticleSystem.get()) {
        loop->Stop();
        if (withPS) {
            loop->Play();
        }
    }
    m_textLoopTween.Kill();
    m_iconLoopTween.Kill();
    if (engine::Text* text = CounterText()) {
        // -1 loops without end, back and forth between the current scale and m_loopTweenScale,
        // until the tween is killed.
        m_textLoopTween = engine::ScaleTo(text->transform(), m_loopTweenScale, m_loopDuration)
                              .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (engine::RectTransform* icon = m_iconRect.get()) {
        m_iconLoopTween = engine::ScaleTo(icon->transform(), m_loopTweenScale, m_loopDuration)
                              .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void CurrencyCounter::ShakeFx() {
    ResetAll();
    if (engine::RectTransform* parent = m_shakeParent.get()) {
        // The curve ends at 0, so the parent finishes at the x it started from. Starting at x 0
        // with the default force of 20, it swings to 20, then to -14, and settles at 0.
        m_shakeTween =
            engine::AnchoredPositionXTo(*parent, m_shakeForceX, m_shakeDuration).SetEase(m_shakeCurveX);
    }
    if (engine::Text* text = CounterText()) {
        // The text jumps to the shake colour and then blends back to its own over the shake's
        // duration.
        text->SetColor(m_shakeTextColor);
        m_shakeColorTween = engine::ColorTo(*text, m_initColor, m_shakeDuration);
    }
}

// ---- visibility -------------------------------------------------------------------------

const std::array<engine::Vec2, 2>& CurrencyCounter::AnchorPosArray() {
    if (!m_anchorPosesArray) {
        const engine::Vec2 shown =
            m_rectTransformParent ? m_rectTransformParent->anchoredPosition() : engine::Vec2(0.f);
        m_anchorPosesArray = std::array<engine::Vec2, 2>{shown + m_hiddenOffset, shown};
    }
    return *m_anchorPosesArray;
}

void CurrencyCounter::SetVisible(bool visible, bool instant) {
    m_isVisible = visible;
    m_moveTween.Kill();
    // Fetched before anything moves, because the first call takes the parent's present place as
    // the shown position.
    const std::array<engine::Vec2, 2>& poses = AnchorPosArray();
    engine::RectTransform* parent = m_rectTransformParent.get();
    // A zero offset means the counter does not slide; the fade below still applies.
    if (m_hiddenOffset != engine::Vec2(0.f) && parent != nullptr) {
        engine::Vec2 target = poses[visible ? 1 : 0];
        if (!visible && m_useDynamicWidthOffset) {
            // Hidden by its own width, out through the side the offset points to.
            const float width = parent->size().x;
            target = poses[1] + engine::Vec2(m_hiddenOffset.x > 0.f ? -width : width, 0.f);
        }
        if (instant) {
            parent->SetAnchoredPosition(target);
        } else {
            m_moveTween = engine::AnchoredPositionTo(*parent, target, m_moveDuration);
        }
    }
    if (m_useFade) {
        // Killed for an instant change too, or an older fade would go on and overwrite the alpha.
        m_fadeTween.Kill();
        if (engine::CanvasGroup* group = m_canvasGroup.get()) {
            const float alpha = visible ? 1.f : 0.f;
            if (instant) {
                group->SetAlpha(alpha);
            } else {
                m_fadeTween = engine::FadeTo(*group, alpha, m_moveDuration);
            }
        }
    }
}

// Works whatever m_useFade says, and leaves the position and isVisible() alone.
void CurrencyCounter::Fade(bool visible) {
    m_fadeTween.Kill();
    if (engine::CanvasGroup* group = m_canvasGroup.get()) {
        m_fadeTween = engine::FadeTo(*group, visible ? 1.f : 0.f, m_moveDuration);
    }
}

void CurrencyCounter::ResetToHiddenPos() {
    // A slide still under way would pull the parent off the hidden position again.
    m_moveTween.Kill();
    if (engine::RectTransform* parent = m_rectTransformParent.get()) {
        parent->SetAnchoredPosition(AnchorPosArray()[0]);
    }
    if (m_useFade) {
        m_fadeTween.Kill();
        if (engine::CanvasGroup* group = m_canvasGroup.get()) {
            group->SetAlpha(0.f);
        }
    }
}

}  // namespace Zorvan
