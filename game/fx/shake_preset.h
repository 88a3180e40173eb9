// The named strengths of a screen shake (ScreenShakeHelper::Shake(preset)).
#pragma once

#include <cstdint>

namespace Zorvan::Helpers {

enum class ShakePreset : std::int32_t { Light = 0, Subtle = 1, Hard = 2, Explosion = 3 };

}  // namespace Zorvan::Helpers
