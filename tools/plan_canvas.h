// A small software canvas for top-down plans: filled polygons, thick lines, discs and
// a 3x5 pixel font, drawn in level coordinates (x right, z up the picture) and written
// as PNG.
//
//   PlanCanvas c(lo, hi, 1400);                 // fits the XZ box in 1400 px
//   c.Polygon({a, b, c2, d}, kRoadGrey);
//   c.Text(c.ToPixel(p) + Vec2(4, 0), "120", kWhite);
//   c.Save("map.png");
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/image.h"

namespace Zorvan::Tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

class PlanCanvas {
  public:
    // `lo` and `hi` bound the XZ area to show; the longer side gets `longSide` pixels
    // plus a margin all round.
    PlanCanvas(engine::Vec2 lo, engine::Vec2 hi, int longSide, int margin = 40);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    float pixelsPerMetre() const { return scale_; }
    engine::Vec2 ToPixel(const engine::Vec3& p) const;
    Rgb At(int x, int y) const;

    void Clear(Rgb color);
    // Points in pixels; any simple polygon (even-odd fill).
    void PolygonPx(const std::vector<engine::Vec2>& points, Rgb color, float alpha = 1.f);
    void Polygon(const std::vector<engine::Vec3>& points, Rgb color, float alpha = 1.f);
    void Line(const engine::Vec3& a, const engine::Vec3& b, float widthPx, Rgb color, float alpha = 1.f);
    void LinePx(engine::Vec2 a, engine::Vec2 b, float widthPx, Rgb color, float alpha = 1.f);
    void Disc(const engine::Vec3& centre, float radiusPx, Rgb color, float alpha = 1.f);
    void Ring(const engine::Vec3& centre, float radiusPx, float widthPx, Rgb color);
    // Upper-case letters, digits, space and . - : / m; `scale` pixels per font pixel.
    void Text(engine::Vec2 topLeftPx, std::string_view text, Rgb color, int scale = 2);

    bool Save(const std::filesystem::path& path) const;

  private:
    void Blend(int x, int y, Rgb color, float alpha);

    engine::Image image_;
    engine::Vec2 lo_;
    engine::Vec2 hi_;
    float scale_ = 1.f;
    int margin_ = 0;
};

}  // namespace Zorvan::Tools
