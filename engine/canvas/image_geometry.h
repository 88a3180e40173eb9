// The quads of an image: simple, nine-sliced and filled, as pure functions of a
// rectangle and a sprite (positions in the rectangle's space, y up).
//
// Filled images keep the part of the sprite that `amount` (0..1) selects:
//   Horizontal: from the left (origin 0) or the right (1);
//   Vertical:   from the bottom (origin 0) or the top (1);
//   Radial360:  a sweep around the centre starting at the bottom (origin 0), right (1),
//               top (2) or left (3), clockwise or not. The sweep is measured in the
//               rectangle's own 0..1 space, so a quarter always covers one quadrant.
// Each quadrant of a radial fill is one quad (a triangle repeats a corner).
#pragma once

#include <vector>

#include "engine/canvas/draw_list.h"
#include "engine/canvas/sprite.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

namespace fill_origin {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kBottom = 0;
inline constexpr int kTop = 1;
inline constexpr int kRadialBottom = 0;
inline constexpr int kRadialRight = 1;
inline constexpr int kRadialTop = 2;
inline constexpr int kRadialLeft = 3;
}  // namespace fill_origin

// The whole sprite stretched over `rect`.
void AppendSimpleImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color);

// Nine slices: the sprite's borders (times borderScale) keep their size while the
// middle stretches. When the rectangle is smaller than the borders they shrink, evenly
// on both axes so rounded corners stay round. A sprite without borders draws simple.
void AppendSlicedImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color, float borderScale = 1.f, bool fillCenter = true);

void AppendFilledImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color, FillMethod method, int origin, bool clockwise, float amount);

// The largest rectangle of the sprite's aspect ratio centred in `rect`.
Rect PreserveAspect(const Rect& rect, Vec2 spriteSize);

// The area a quad covers (for tests and culling); works for the degenerate quads too.
float QuadArea(const CanvasQuad& quad);

}  // namespace engine
