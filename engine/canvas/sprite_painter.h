// Paints the shapes of the generated UI sprites into an RGBA bitmap, antialiased.
//
//   SpritePainter p(96, 96);
//   p.RoundedRect({0, 0, 96, 96}, 40.f, Color::White(), Color::White());
//   RgbaBitmap panel = p.Take();
//
// Shapes are signed-distance functions sampled once per texel (coverage = distance to
// the edge clamped to one texel), composited "source over" without premultiplication.
// Boxes are in texels with y growing downwards from the bitmap's top-left corner. Fully
// transparent texels keep the colour given at construction, so bilinear filtering at
// a shape's edge fades its own colour instead of darkening towards black.
#pragma once

#include <functional>

#include "engine/canvas/sprite_atlas.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

class SpritePainter {
  public:
    SpritePainter(int width, int height, Color transparent = Color(1.f, 1.f, 1.f, 0.f));

    // A rounded rectangle filled with a vertical gradient from `top` to `bottom`.
    void RoundedRect(const Rect& box, float radius, Color top, Color bottom);
    // A band `thickness` texels wide just inside the rounded rectangle's edge.
    void RoundedRectOutline(const Rect& box, float radius, float thickness, Color color);
    // A soft shadow: the shape's edge blurred over `blur` texels on either side.
    void RoundedRectShadow(const Rect& box, float radius, float blur, Color color);
    void Circle(Vec2 center, float radius, Color color);
    void Ring(Vec2 center, float radius, float thickness, Color color);
    // A radial glow: opaque at the centre, fading to nothing at `radius`.
    void Glow(Vec2 center, float radius, Color color);
    // Composites a coverage bitmap (one byte a texel, top row first) in `color` at (x, y).
    void Coverage(int x, int y, int width, int height, const unsigned char* coverage, Color color);
    // Any shape: `alpha(x, y)` in [0, 1] at each texel centre, times `color`.
    void Fill(const std::function<float(Vec2)>& alpha, const std::function<Color(Vec2)>& color);

    const RgbaBitmap& bitmap() const { return bitmap_; }
    RgbaBitmap Take() { return std::move(bitmap_); }

    // Signed distance from p to a rounded rectangle (negative inside).
    static float RoundedRectDistance(Vec2 p, const Rect& box, float radius);

  private:
    void Blend(int x, int y, Color c);

    RgbaBitmap bitmap_;
};

}  // namespace engine
