/*
 * Connects animator tracks to an object's transform and active flag. Each binding is a callback
 * that receives the track's value, looks up the target through a weak reference and writes to it.
 */
#include "engine/anim/animation_bindings.h"

#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace engine {

namespace {
using Getter = Vec3 (*)(const Transform&);
using Setter = void (*)(Transform&, const Vec3&);

// Makes three bindings, one per axis. Everything a callback needs is captured by value, because it
// outlives this call; the getter and setter are plain function pointers, so the lambdas passed in
// must not capture.
void BindVector(Animator& animator, Object& target, const std::string& prefix, Getter get, Setter set) {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    for (int axis = 0; axis < 3; ++axis) {
        animator.Bind(prefix + "." + kAxes[axis], [ref = Ref<Object>(target), axis, get, set](float v) {
            if (Object* o = ref.get()) {
                // Reads the current vector each time rather than a stored one, so values that
                // other tracks have just written to the remaining axes survive.
                Vec3 value = get(o->transform());
                value[axis] = v;
                set(o->transform(), value);
            }
        });
    }
}
}  // namespace

void BindTransform(Animator& animator, Object& target) {
    BindVector(
        animator, target, "localPosition", [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); });
    BindVector(
        animator, target, "localScale", [](const Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
    BindVector(
        animator, target, "localEulerAngles", [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, const Vec3& v) { t.SetLocalEulerAngles(v); });
}

void BindActive(Animator& animator, std::string property, Object& target) {
    animator.Bind(std::move(property), [ref = Ref<Object>(target)](float v) {
        if (Object* o = ref.get()) {
            // A switch at the midpoint: 0.49 turns the object off and 0.5 turns it on.
            o->SetActive(v >= 0.5f);
        }
    });
}

}  // namespace engine
