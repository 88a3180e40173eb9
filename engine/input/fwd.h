// Forward declarations of the input module, for headers that only name these types.
#pragma once

namespace engine {
enum class Key;
enum class TouchPhase;
struct Touch;
struct InputEvent;
class Input;
class SyntheticInput;
}  // namespace engine
