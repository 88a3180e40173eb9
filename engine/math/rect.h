// Axis-aligned rectangle (x, y is the minimum corner).
#pragma once

#include "engine/math/types.h"

namespace engine {

// Describes an area by its minimum corner and extent; Contains counts all four edges as inside, so
// rectangles sharing an edge both contain its points, and a negative width or height contains
// none.
struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
