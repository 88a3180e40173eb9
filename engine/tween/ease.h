// Easing functions: how a tween's progress in [0, 1] maps to the fraction of the way
// from its start value to its end value.
//
//   float y = EaseValue(Ease::OutBack, 0.5f);          // default overshoot
//   Easing e(Ease::OutElastic, 1.3f);                   // amplitude 1.3, default period
//   Easing c(AnimationCurve::EaseInOut(0, 0, 1, 1));    // a keyframed curve as the ease
//
// The named eases are the classic Penner set. Each returns exactly 0 at t <= 0 and
// exactly 1 at t >= 1; Back and Elastic overshoot in between, Bounce stays within
// [0, 1]. Back takes an overshoot (1.70158 by default, 0 makes it a cubic); Elastic
// takes an amplitude (at least 1) and a period (0.3, or 0.45 for InOut, when 0).
// A curve is evaluated as it stands, so its ends are whatever its keys say.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/tween/animation_curve.h"

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The ease of a tween that was given none (sequences default to Linear instead).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

struct EaseParams {
    float overshoot = 1.70158f;  // Back
    float amplitude = 1.f;       // Elastic; values below 1 act as 1
    float period = 0.f;          // Elastic; 0 = the ease's own default
};

float EaseValue(Ease ease, float t);
float EaseValue(Ease ease, float t, const EaseParams& params);

// The enumerator's name ("OutQuad"), and back; content files name eases this way.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

// An ease with its parameters, or a keyframed curve. Cheap to copy: a curve is shared.
class Easing {
  public:
    Easing() = default;
    Easing(Ease ease) : ease_(ease) {}  // NOLINT: an Ease reads naturally where an Easing is wanted
    // Back: the overshoot; Elastic: the amplitude. Ignored by the other eases.
    Easing(Ease ease, float overshootOrAmplitude);
    Easing(Ease ease, float amplitude, float period);
    explicit Easing(AnimationCurve curve);

    float operator()(float t) const;

    Ease ease() const { return ease_; }
    const EaseParams& params() const { return params_; }
    const AnimationCurve* curve() const { return curve_.get(); }

  private:
    Ease ease_ = kDefaultEase;
    EaseParams params_;
    std::shared_ptr<const AnimationCurve> curve_;
};

}  // namespace engine
