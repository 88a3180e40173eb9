// Punches: a value kicked away from where it stands and shaken back to it.
//
//   PunchScale(button.transform(), Vec3(0.2f), 0.3f, 10, 0.5f);
//
// The value leaves its start towards start + punch, then swings back and forth around
// the start with shrinking swings, and ends exactly on the start value. `vibrato` is the
// number of swings per second (at least one swing is made whatever the duration);
// `elasticity` in [0, 1] is how far the first swing back passes the start, as a share
// of the punch (0: it comes back without passing it). The tween's ease (OutQuad unless
// set) paces the whole motion.
#pragma once

#include <cmath>
#include <functional>
#include <type_traits>

#include "engine/core/fwd.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace engine {

// The punch's shape: the share of the punch at progress p in [0, 1]; exactly 0 at both
// ends, 1 at the first peak. `swings` counts the peaks.
float PunchWave(float p, int swings, float elasticity);
int PunchSwings(float duration, int vibrato);

template <class T>
requires std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> Tween
Punch(World& world, std::type_identity_t<std::function<T()>> getter,
      std::type_identity_t<std::function<void(const T&)>> setter, const T& punch, float duration,
      int vibrato = 10, float elasticity = 1.f) {
    const int swings = PunchSwings(duration, vibrato);
    auto mix = [swings, elasticity](const T& start, const T& amount, float p) -> T {
        return p >= 1.f ? start : start + amount * PunchWave(p, swings, elasticity);
    };
    return Tween::Adopt(world, std::make_shared<detail::ValueTweenNode<T>>(
                                   std::move(getter), std::move(setter), punch, duration, std::move(mix)));
}

}  // namespace engine
