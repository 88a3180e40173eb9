/*
 * Builds tweens whose getter and setter reach a Transform through a captured raw pointer. The
 * helpers that take an ease end in Make, which creates the tween in the object's world and ties it
 * to the object; PunchScale does the same by hand. That target is what keeps the pointer from
 * being used after the object is destroyed, so a new helper must set it too.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/tween/punch.h"

namespace engine {

namespace {

// T is deduced from the end value, so passing a float, Vec3 or Quat picks how the tween
// interpolates. The getter is not called here; the start is read when the tween begins.
template <class T, class Getter, class Setter>
Tween Make(Transform& t, Getter getter, Setter setter, const T& end, float duration, Easing ease) {
    Object& o = t.object();
    Tween tween = Tween::To(o.world(), std::move(getter), std::move(setter), end, duration);
    tween.SetTarget(o).SetEase(std::move(ease));
    return tween;
}

Tween LocalAxis(Transform& t, int axis, float value, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p, axis] { return p->localPosition()[axis]; },
        [p, axis](float v) {
            // Reads the whole position afresh and replaces one component, so tweens on different
            // axes can run together. Moving axis 1 to 5 from (2, 3, 4) ends at (2, 5, 4) if
            // nothing else moves it.
            Vec3 pos = p->localPosition();
            pos[axis] = v;
            p->SetLocalPosition(pos);
        },
        value, duration, std::move(ease));
}

}  // namespace

Tween ScaleTo(Transform& t, const Vec3& end, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, end, duration,
        std::move(ease));
}

Tween ScaleTo(Transform& t, float uniformEnd, float duration, Easing ease) {
    return ScaleTo(t, Vec3(uniformEnd), duration, std::move(ease));
}

Tween LocalMoveTo(Transform& t, const Vec3& end, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p] { return p->localPosition(); }, [p](const Vec3& v) { p->SetLocalPosition(v); }, end, duration,
        std::move(ease));
}

Tween LocalMoveXTo(Transform& t, float x, float duration, Easing ease) {
    return LocalAxis(t, 0, x, duration, std::move(ease));
}
Tween LocalMoveYTo(Transform& t, float y, float duration, Easing ease) {
    return LocalAxis(t, 1, y, duration, std::move(ease));
}
Tween LocalMoveZTo(Transform& t, float z, float duration, Easing ease) {
    return LocalAxis(t, 2, z, duration, std::move(ease));
}

Tween MoveTo(Transform& t, const Vec3& end, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }, end, duration,
        std::move(ease));
}

Tween LocalRotateTo(Transform& t, const Quat& end, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p] { return p->localRotation(); }, [p](const Quat& q) { p->SetLocalRotation(q); }, end, duration,
        std::move(ease));
}

Tween LocalRotateTo(Transform& t, const Vec3& eulerEnd, float duration, Easing ease, RotateMode mode) {
    // A quaternion cannot hold whole turns: -370 on z becomes the same orientation as -10. The
    // other branch therefore keeps the angles as a Vec3 and interpolates the numbers.
    if (mode == RotateMode::Fast) {
        return LocalRotateTo(t, FromEuler(eulerEnd), duration, std::move(ease));
    }
    Transform* p = &t;
    return Make(
        t, [p] { return p->localEulerAngles(); }, [p](const Vec3& e) { p->SetLocalEulerAngles(e); }, eulerEnd,
        duration, std::move(ease));
}

Tween RotateTo(Transform& t, const Quat& end, float duration, Easing ease) {
    Transform* p = &t;
    return Make(
        t, [p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); }, end, duration,
        std::move(ease));
}

Tween RotateTo(Transform& t, const Vec3& eulerEnd, float duration, Easing ease, RotateMode mode) {
    if (mode == RotateMode::Fast) {
        return RotateTo(t, FromEuler(eulerEnd), duration, std::move(ease));
    }
    Transform* p = &t;
    return Make(
        t, [p] { return p->eulerAngles(); }, [p](const Vec3& e) { p->SetEulerAngles(e); }, eulerEnd, duration,
        std::move(ease));
}

// Goes through Punch because the wave needs its own mix function, and takes no ease, so the
// default one paces it. With duration 0.5, vibrato 3, elasticity 0.3 and punch 0.2, 1.5 rounds to
// two swings: a scale of 1 peaks at 1.2, then 0.97, and ends at 1.
Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    Object& o = t.object();
    Tween tween = Punch<Vec3>(
        o.world(), [p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }, punch,
        duration, vibrato, elasticity);
    tween.SetTarget(o);
    return tween;
}

}  // namespace engine
