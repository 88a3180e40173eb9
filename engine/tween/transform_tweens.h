// Tweens of a Transform: scale, position and rotation, and the punch of its scale.
//
//   ScaleTo(coin.transform(), 0.f, 0.3f, Ease::InBack).OnComplete([&] { ... });
//   LocalRotateTo(lever, Vec3(x, y, z), 0.5f);                       // the shortest way
//   LocalRotateTo(flash, Vec3(0, 0, -370), 1.f, Ease::Linear, RotateMode::FastBeyond360)
//       .SetRelative();                                               // a full turn and more
//   PunchScale(button, Vec3(0.2f), 0.5f, 3, 0.3f);
//
// Each helper targets the transform's object, so the tween dies with it.
#pragma once

#include "engine/core/transform.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"

namespace engine {

enum class RotateMode {
    Fast,           // to the end orientation the shortest way round
    FastBeyond360,  // Euler angles interpolated as numbers: -370 on z spins more than a turn
};

Tween ScaleTo(Transform& t, const Vec3& end, float duration, Easing ease = kDefaultEase);
Tween ScaleTo(Transform& t, float uniformEnd, float duration, Easing ease = kDefaultEase);
Tween LocalMoveTo(Transform& t, const Vec3& end, float duration, Easing ease = kDefaultEase);
Tween LocalMoveXTo(Transform& t, float x, float duration, Easing ease = kDefaultEase);
Tween LocalMoveYTo(Transform& t, float y, float duration, Easing ease = kDefaultEase);
Tween LocalMoveZTo(Transform& t, float z, float duration, Easing ease = kDefaultEase);
Tween MoveTo(Transform& t, const Vec3& end, float duration, Easing ease = kDefaultEase);
Tween LocalRotateTo(Transform& t, const Quat& end, float duration, Easing ease = kDefaultEase);
// Euler angles in degrees (engine convention). With FastBeyond360 the start is the
// current local Euler angles read in [0, 360) and SetRelative adds to them.
Tween LocalRotateTo(Transform& t, const Vec3& eulerEnd, float duration, Easing ease = kDefaultEase,
                    RotateMode mode = RotateMode::Fast);
Tween RotateTo(Transform& t, const Quat& end, float duration, Easing ease = kDefaultEase);
Tween RotateTo(Transform& t, const Vec3& eulerEnd, float duration, Easing ease = kDefaultEase,
               RotateMode mode = RotateMode::Fast);
// Punches the local scale by `punch` and returns it exactly to where it was.
Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.f);

}  // namespace engine
