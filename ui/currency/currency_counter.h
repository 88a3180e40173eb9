// CurrencyCounter: shows an amount of coins or gems and counts it to a new amount.
//
//   counter.UpdateDisplay(coins);              // counts over the configured gain or loss time
//   counter.SetCurrencyInstant(coins);         // shows it at once, without effects
//   counter.SetVisible(false);                 // slides (and fades) out
//
// A change of at most m_minCurrencyToInstantAndBurstUpdate shows at once with a burst
// (with particles for a gain). A larger one counts linearly: a gain over
// defaultCounterGainTimer with a pulse and the loop particles, a loss over
// defaultCounterLooseTimer with the pulse only (unless a time is given). A new update
// during a count starts from the amount shown then. Amounts are shown in the compact
// format (1.23K) or a number format, after a prefix. The shown position is where the
// counter stands when first moved; the hidden one is that plus m_hiddenOffset. Fields
// the template sets: the texts (the first one is animated), the rectangles, the group
// alpha and particles (optional), the offsets, switches and timings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/particle_system_component.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween.h"

namespace Zorvan {

class CurrencyCounter : public engine::Component {
  public:
    float m_minCurrencyToInstantAndBurstUpdate = 3.f;
    engine::Ref<engine::RectTransform> m_iconRect;
    std::vector<engine::Ref<engine::Text>> m_counterTextArray;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
    engine::Ref<engine::RectTransform> m_rectTransformParent;
    engine::Vec2 m_hiddenOffset{0.f};
    float m_moveDuration = 0.5f;
    bool m_useFade = false;
    bool m_useEndLoopBurst = false;
    bool m_useDynamicWidthOffset = false;
    engine::Ref<engine::ParticleSystemComponent> m_burstParticleSystem;
    engine::Vec3 m_burstPunchScale{0.2f, 0.2f, 0.2f};
    float m_burstDuration = 0.4f;
    engine::Ref<engine::ParticleSystemComponent> m_loopParticleSystem;
    engine::Vec3 m_loopTweenScale{1.f, 1.2f, 1.f};
    float m_loopDuration = 0.1f;
    engine::Ref<engine::RectTransform> m_shakeParent;
    float m_shakeForceX = 20.f;
    // The shake's shape over its duration, as a share of m_shakeForceX (a wobble that
    // dies out unless the template gives another).
    engine::AnimationCurve m_shakeCurveX{
        {{0.f, 0.f}, {0.15f, 1.f}, {0.35f, -0.7f}, {0.55f, 0.4f}, {0.75f, -0.15f}, {1.f, 0.f}}};
    float m_shakeDuration = 1.f;
    engine::Color m_shakeTextColor{1.f, 0.f, 0.f, 1.f};

    void UpdateDisplay(std::uint64_t newCurrency, const std::string& prefix = "", float time = -1.f,
                       bool useEngineeringNotation = true, const std::string& stringFormat = "0");
    void SetCurrencyInstant(std::uint64_t currency, const std::string& prefix = "",
                            bool useEngineeringNotation = true, const std::string& stringFormat = "0");
    void SetVisible(bool visible, bool instant = false);
    // Fades only, over m_moveDuration.
    void Fade(bool visible);
    void ResetToHiddenPos();

    void BurstFx(bool withPS);
    void StartLoopTweenAndPS(bool withPS);
    void ShakeFx();
    void ResetAll();

    engine::Text* CounterText() const;
    void SetCounterText(const std::string& text);
    // Index 0 the hidden position, 1 the shown one; captured on first use.
    const std::array<engine::Vec2, 2>& AnchorPosArray();
    void Init() { AnchorPosArray(); }

    float currentCurrency() const { return m_currentCurrency; }
    bool isCounting() const { return m_t != kIdle; }
    bool isVisible() const { return m_isVisible; }

    void OnCreate() override;
    void OnDisable() override;

  private:
    static constexpr float kIdle = 99.f;

    // `whole` is the amount in whole coins, exact even past float precision.
    std::string Format(std::uint64_t whole, float amount) const;
    // The amount `fraction` of the way from the start of the count to its end.
    void ShowProgress(float fraction);
    void ShowExact(std::uint64_t amount);
    engine::Routine CountCR();

    std::optional<std::array<engine::Vec2, 2>> m_anchorPosesArray;
    engine::Tween m_fadeTween, m_moveTween, m_textLoopTween, m_iconLoopTween, m_shakeTween, m_shakeColorTween,
        m_burstTextTween, m_burstIconTween;
    float m_currencyStart = 0.f;
    float m_currencyInc = 0.f;
    float m_currencyFinal = 0.f;
    float m_currentCurrency = 0.f;
    // The same amounts in whole coins: floats cannot hold every 64-bit balance, and one
    // past 2^64 converts to nothing sensible, so what is shown comes from these.
    std::uint64_t m_exactStart = 0;
    std::uint64_t m_exactFinal = 0;
    std::uint64_t m_exactShown = 0;
    float m_t = kIdle;
    float m_timer = 0.f;
    engine::Color m_initColor = engine::Color::White();
    bool m_isVisible = true;

    std::string m_prefix;
    bool m_useEngineeringNotation = true;
    std::string m_stringFormat = "0";
};

}  // namespace Zorvan
