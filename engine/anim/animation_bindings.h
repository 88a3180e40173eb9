// Ready-made Animator bindings for transforms and active flags.
//
//   BindTransform(animator, card);      // tracks "localScale.x", "localPosition.y", ...
//   BindActive(animator, "glow.active", glow);
//
// The bindings hold weak references: once the target object is destroyed they do nothing.
#pragma once

#include <string>

#include "engine/core/fwd.h"

namespace engine {

class Animator;

// Binds "localPosition.x/y/z", "localScale.x/y/z" and "localEulerAngles.x/y/z" of
// `target`. Each track sets one component and keeps the others.
void BindTransform(Animator& animator, Object& target);
// Binds `property` to the target's active flag: active while the value is 0.5 or more.
void BindActive(Animator& animator, std::string property, Object& target);

}  // namespace engine
