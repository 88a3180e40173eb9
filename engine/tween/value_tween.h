// Tweens of one value read and written through a getter and a setter (internal).
//
// The value types are float, Vec2, Vec3, Vec4, Color and Quat. Vectors and colours
// interpolate per component without clamping, so overshooting eases overshoot; a Quat
// turns the shortest way round. A relative tween's end is an offset from the start it
// reads (added; for a Quat, applied after the start rotation). A node may carry its own
// mixer instead (punches, Euler angles); such nodes ignore SetRelative.
#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/tween/tween_node.h"

namespace engine {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Color> || std::same_as<T, Quat>;

namespace detail {

// Spherical interpolation the short way round; t outside [0, 1] extrapolates.
Quat SlerpShortest(const Quat& a, const Quat& b, float t);

template <class T>
T Interpolate(const T& a, const T& b, float t) {
    // Exact ends: a + (b - a) * 1 need not round to b.
    if (t == 0.f) {
        return a;
    }
    if (t == 1.f) {
        return b;
    }
    if constexpr (std::same_as<T, Quat>) {
        return SlerpShortest(a, b, t);
    } else if constexpr (std::same_as<T, Color>) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
    } else {
        return a + (b - a) * t;
    }
}

template <class T>
T Offset(const T& start, const T& by) {
    if constexpr (std::same_as<T, Quat>) {
        return start * by;
    } else if constexpr (std::same_as<T, Color>) {
        return Color(start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a);
    } else {
        return start + by;
    }
}

template <class T>
class ValueTweenNode final : public TweenNode {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // (start, end, eased progress) -> value.
    using Mixer = std::function<T(const T&, const T&, float)>;

    ValueTweenNode(Getter getter, Setter setter, const T& end, float duration, Mixer mixer = {})
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          mixer_(std::move(mixer)),
          end_(end),
          to_(end),
          duration_(duration > 0.f ? duration : 0.f) {}

    double LoopDuration() const override { return duration_; }

    // The value the tween writes at `elapsed`. Before the tween has begun, its start is
    // read from the getter (which must then still be safe to call).
    T ValueAt(double elapsed) const {
        const Position p = PositionAt(elapsed);
        if (started() || completed() || killed()) {
            return Mix(start_, to_, EasedProgress(p));
        }
        const T start = getter_();
        return Mix(start, relative && !mixer_ ? Offset(start, end_) : end_, EasedProgress(p));
    }

  protected:
    void CaptureStart() override {
        start_ = getter_();
        to_ = relative && !mixer_ ? Offset(start_, end_) : end_;
    }

    void Render(Position p) override {
        if (TargetGone()) {
            Kill(false);
            return;
        }
        setter_(Mix(start_, to_, EasedProgress(p)));
    }

  private:
    T Mix(const T& a, const T& b, float t) const { return mixer_ ? mixer_(a, b, t) : Interpolate(a, b, t); }

    Getter getter_;
    Setter setter_;
    Mixer mixer_;
    T end_;
    T start_{};
    T to_;
    double duration_;
};

}  // namespace detail
}  // namespace engine
