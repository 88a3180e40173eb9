// RectMask: clips everything below its node to the node's rectangle, for drawing and
// for touches. Masks nest (the clip is their intersection). A rotated mask clips to the
// screen-aligned box around its rectangle.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask final : public Component {};

}  // namespace engine
