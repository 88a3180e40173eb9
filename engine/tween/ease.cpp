/*
 * Computes easing curves that map progress from 0 to 1 onto an eased value, which may leave that
 * range on the way for back and elastic shapes. EaseValue() pins the ends and then picks a
 * formula, with helpers for the power, bounce and elastic families. An Easing object wraps either
 * a named ease with its parameters or a keyframed curve, and its call operator chooses between
 * them.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

float Pow(float x, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) {
        r *= x;
    }
    return r;
}

float InPower(float t, int n) {
    return Pow(t, n);
}
float OutPower(float t, int n) {
    return 1.f - Pow(1.f - t, n);
}
float InOutPower(float t, int n) {
    // The factors make the halves meet at 0.5. For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125.
    return t < 0.5f ? Pow(2.f, n - 1) * Pow(t, n) : 1.f - Pow(-2.f * t + 2.f, n) * 0.5f;
}

// Four parabolas of equal curvature that meet at height 1, the floor being hit at 1/d, 2/d and
// 2.5/d. The second has its lowest point, 0.75, at 1.5/d; half a unit of 1/d away it is back at
// 0.75 + 0.25 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) {
        return n * t * t;
    }
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of amplitude a start from 0.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};
// An amplitude below 1 has no valid asin(1 / a), so it is raised to 1, whose shift is a quarter
// period. Amplitude 2 with period 0.3 gives a shift of 0.3 / 12 = 0.025. A period that is not
// positive selects the default.
ElasticShape Shape(const EaseParams& p, float defaultPeriod) {
    ElasticShape s{p.amplitude, p.period > 0.f ? p.period : defaultPeriod, 0.f};
    if (s.amplitude < 1.f) {
        s.amplitude = 1.f;
        s.shift = s.period / 4.f;
    } else {
        s.shift = s.period / kTwoPi * std::asin(1.f / s.amplitude);
    }
    return s;
}

// The swing grows from 1/1024 of the amplitude at t = 0 to all of it at t = 1, where the shift
// makes the sine -1/a and the result 1.
float InElastic(float t, const ElasticShape& s) {
    const float u = t - 1.f;
    return -(s.amplitude * std::exp2(10.f * u) * std::sin((u - s.shift) * kTwoPi / s.period));
}
// At t = 0 the shifted sine is -1/a, which cancels the 1; the swing then dies away around 1.
float OutElastic(float t, const ElasticShape& s) {
    return s.amplitude * std::exp2(-10.f * t) * std::sin((t - s.shift) * kTwoPi / s.period) + 1.f;
}

// Entry i names the Ease of value i. EaseName() and ParseEase() both rely on this, so the order
// must follow the enum.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
    return EaseValue(ease, t, EaseParams{});
}

float EaseValue(Ease ease, float t, const EaseParams& p) {
    // Every ease starts and ends exactly where it should, whatever rounding the
    // formulas below would give at their ends.
    if (!(t > 0.f)) {
        // NaN lands here too. Without the end checks InExpo would start at 2^-10, about 0.001,
        // instead of 0.
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        // The end checks keep t inside (0, 1), so the square roots never see a negative number.
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc: {
            const float u = 2.f * t;
            return t < 0.5f ? (1.f - std::sqrt(1.f - u * u)) * 0.5f
                            : (std::sqrt(1.f - (u - 2.f) * (u - 2.f)) + 1.f) * 0.5f;
        }
        case Ease::InBack: {
            const float s = p.overshoot;
            // Negative while t < s / (s + 1), which is the pull back before the start: s = 1 gives
            // -0.03125 at t = 0.25.
            return t * t * ((s + 1.f) * t - s);
        }
        case Ease::OutBack: {
            const float s = p.overshoot;
            const float u = t - 1.f;
            return 1.f + (s + 1.f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for it.
            // With 1.70158 InBack dips by about 0.1; here the dip is about 0.2 before halving, so
            // it looks the same.
            const float s = p.overshoot * 1.525f;
            const float u = 2.f * t;
            if (u < 1.f) {
                return u * u * ((s + 1.f) * u - s) * 0.5f;
            }
            const float v = u - 2.f;
            return (v * v * ((s + 1.f) * v + s) + 2.f) * 0.5f;
        }
        case Ease::InElastic:
            return InElastic(t, Shape(p, 0.3f));
        case Ease::OutElastic:
            return OutElastic(t, Shape(p, 0.3f));
        case Ease::InOutElastic: {
            // The period is measured in u, which runs twice as fast as t, so 0.45 here is 0.225 of
            // the whole ease.
            const ElasticShape s = Shape(p, 0.45f);
            const float u = 2.f * t;
            return u < 1.f ? InElastic(u, s) * 0.5f : OutElastic(u - 1.f, s) * 0.5f + 0.5f;
        }
        case Ease::InBounce:
            // The out curve turned around in both time and value.
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
    }
    // Reached for a value outside the enum, which then acts as linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

// Exact, case-sensitive match; the "?" that EaseName() gives for an unknown value is not accepted
// back.
std::optional<Ease> ParseEase(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

// One number fills both fields, since the back eases read overshoot and the elastic ones
// amplitude.
Easing::Easing(Ease ease, float overshootOrAmplitude) : ease_(ease) {
    params_.overshoot = overshootOrAmplitude;
    params_.amplitude = overshootOrAmplitude;
}

Easing::Easing(Ease ease, float amplitude, float period) : ease_(ease) {
    params_.amplitude = amplitude;
    params_.period = period;
}

// The curve is held as shared and const, so copies of the shared pointer use the same keys.
Easing::Easing(AnimationCurve curve) : curve_(std::make_shared<const AnimationCurve>(std::move(curve))) {}

float Easing::operator()(float t) const {
    // A curve takes precedence over the named ease and is not pinned to 0 and 1: its ends are its
    // first and last key values, and an empty curve gives 0.
    return curve_ ? curve_->Evaluate(t) : EaseValue(ease_, t, params_);
}

}  // namespace engine
