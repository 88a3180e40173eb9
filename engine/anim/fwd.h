// Forward declarations of the animation module, for headers that only name these types.
#pragma once

namespace engine {
struct Keyframe;
struct AnimationTrack;
struct AnimationEvent;
class AnimationClip;
struct AnimatorTransition;
class Animator;
}  // namespace engine
