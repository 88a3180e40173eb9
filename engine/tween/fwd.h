// Forward declarations of the tween module, for headers that only hold handles.
#pragma once

#include <cstdint>

namespace engine {
class Tween;
class Sequence;
class TweenPlayer;
class TweenAwaiter;
class Easing;
class AnimationCurve;
struct Keyframe;
enum class Ease : std::uint8_t;
enum class LoopType;
enum class RotateMode;
}  // namespace engine
