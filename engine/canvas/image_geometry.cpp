/*
 * Turns a rectangle, a sprite and a colour into quads appended to the caller's list. Simple and
 * sliced images and straight fills go through one helper that builds upright boxes, while radial
 * fills build up to four quads in the 0..1 space of the rectangle and then turn them to the
 * requested origin. Both routes pass normalized points through the sprite's UvAt, so the code here
 * works in sprite fractions and not in atlas coordinates. The functions keep no state between
 * calls.
 */
#include "engine/canvas/image_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// A quad given by four points of the rectangle's 0..1 space, in drawing order.
void AppendNormalized(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                      const Color& color, const std::array<Vec2, 4>& points) {
    CanvasQuad q;
    q.texture = sprite.texture;
    for (std::size_t i = 0; i < 4; ++i) {
        q.corners[i].position = rect.min() + points[i] * rect.size();
        // The same normalized point gives both position and texture coordinate, so a partial sweep
        // uncovers the sprite in place instead of squeezing it into the visible part.
        q.corners[i].uv = sprite.UvAt(points[i]);
        q.corners[i].color = color;
    }
    out.push_back(q);
}

// Appends one upright box, with uvMin and uvMax as fractions of the sprite. A box with no width or
// height, or with crossed edges, adds nothing, which lets callers pass slices without checking
// them.
void AppendBox(std::vector<CanvasQuad>& out, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Sprite& sprite,
               const Color& color) {
    if (max.x <= min.x || max.y <= min.y) {
        return;
    }
    CanvasQuad q;
    q.texture = sprite.texture;
    const std::array<Vec2, 4> pos{Vec2(min.x, min.y), Vec2(min.x, max.y), Vec2(max.x, max.y),
                                  Vec2(max.x, min.y)};
    const std::array<Vec2, 4> uv{Vec2(uvMin.x, uvMin.y), Vec2(uvMin.x, uvMax.y), Vec2(uvMax.x, uvMax.y),
                                 Vec2(uvMax.x, uvMin.y)};
    for (std::size_t i = 0; i < 4; ++i) {
        q.corners[i].position = pos[i];
        q.corners[i].uv = sprite.UvAt(uv[i]);
        q.corners[i].color = color;
    }
    out.push_back(q);
}

// Turns a point of the canonical radial fill (starting at the top, clockwise) into the
// requested origin and direction, about the centre of the 0..1 square.
Vec2 OrientRadial(Vec2 p, int origin, bool clockwise) {
    Vec2 c = p - Vec2(0.5f);
    // Mirroring has to come before the turns: the start at the top has x = 0 here and stays put,
    // so only the direction of the sweep flips.
    if (!clockwise) {
        c.x = -c.x;
    }
    // Quarter turns clockwise from the top: bottom 2, right 1, top 0, left 3.
    static constexpr int kTurns[4] = {2, 1, 0, 3};
    // The mask keeps the table index within 0..3 for any origin. Each pass is a quarter turn
    // clockwise: the top (0, 0.5) becomes the right (0.5, 0).
    for (int i = 0; i < kTurns[origin & 3]; ++i) {
        c = Vec2(c.y, -c.x);
    }
    return c + Vec2(0.5f);
}

}  // namespace

void AppendSimpleImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color) {
    AppendBox(out, rect.min(), rect.max(), Vec2(0.f), Vec2(1.f), sprite, color);
}

void AppendSlicedImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color, float borderScale, bool fillCenter) {
    // The size check also protects the divisions by the sprite's size further down.
    if (!sprite.hasBorder() || sprite.size.x <= 0.f || sprite.size.y <= 0.f) {
        AppendSimpleImage(out, rect, sprite, color);
        return;
    }
    // left, bottom, right, top in the rectangle's units
    Vec4 b = sprite.border * borderScale;
    const float fitX = b.x + b.z > rect.width ? rect.width / (b.x + b.z) : 1.f;
    const float fitY = b.y + b.w > rect.height ? rect.height / (b.y + b.w) : 1.f;
    // The smaller factor applies to both axes: borders of 20 + 20 in a width of 30 give 0.75, and
    // the top and bottom borders shrink by 0.75 too, unless the height demands a smaller factor.
    b *= std::min(fitX, fitY);
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
    const Vec2 s = sprite.size;
    // Texture cuts use the sprite's own borders, not the scaled ones, so a shrunken corner still
    // shows its whole piece of the sprite.
    const float us[4] = {0.f, sprite.border.x / s.x, 1.f - sprite.border.z / s.x, 1.f};
    const float vs[4] = {0.f, sprite.border.y / s.y, 1.f - sprite.border.w / s.y, 1.f};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) {
                continue;
            }
            AppendBox(out, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                      {us[col + 1], vs[row + 1]}, sprite, color);
        }
    }
}

void AppendFilledImage(std::vector<CanvasQuad>& out, const Rect& rect, const Sprite& sprite,
                       const Color& color, FillMethod method, int origin, bool clockwise, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0.f) {
        return;
    }
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const int axis = method == FillMethod::Horizontal ? 0 : 1;
        Vec2 lo(0.f);
        Vec2 hi(1.f);
        // Filling from the far side moves the low edge: an amount of 0.25 keeps 0.75..1. The same
        // lo and hi cut both the box and the texture.
        if (origin == 1) {
            lo[axis] = 1.f - amount;
        } else {
            hi[axis] = amount;
        }
        AppendBox(out, rect.min() + lo * rect.size(), rect.min() + hi * rect.size(), lo, hi, sprite, color);
        return;
    }

    // Canonical quadrants, clockwise from the top: centre, the edge midpoint where the
    // quadrant starts, its corner, the edge midpoint where it ends.
    const Vec2 c(0.5f);
    static const std::array<std::array<Vec2, 3>, 4> kQuadrants{{
        {Vec2(0.5f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.5f)},
        {Vec2(1.f, 0.5f), Vec2(1.f, 0.f), Vec2(0.5f, 0.f)},
        {Vec2(0.5f, 0.f), Vec2(0.f, 0.f), Vec2(0.f, 0.5f)},
        {Vec2(0.f, 0.5f), Vec2(0.f, 1.f), Vec2(0.5f, 1.f)},
    }};
    for (int k = 0; k < 4; ++k) {
        // The share of quadrant k that is filled: an amount of 0.625 gives 2.5, so quadrants 0 and
        // 1 are full, quadrant 2 is half filled and the loop stops at 3.
        const float part = Clamp01(amount * 4.f - static_cast<float>(k));
        if (part <= 0.f) {
            break;
        }
        const auto& [start, corner, end] = kQuadrants[static_cast<std::size_t>(k)];
        std::array<Vec2, 4> points;
        if (part >= 1.f) {
            points = {c, start, corner, end};
        } else {
            // The ray at this angle (clockwise from the top) meets the square's edge.
            const float angle = (static_cast<float>(k) + part) * 0.5f * 3.14159265358979f;
            const Vec2 dir(std::sin(angle), std::cos(angle));
            // Scales the direction until its longer component reaches 0.5, the edge of the square.
            // An amount of 0.0625 gives an angle of 22.5 degrees and a hit at about (0.71, 1).
            const Vec2 hit = c + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y)));
            // Before half a quadrant the ray has not passed the corner, so the shape is a triangle
            // and the hit is repeated to make four points; from half on the corner belongs to it.
            points = part < 0.5f ? std::array<Vec2, 4>{c, start, hit, hit}
                                 : std::array<Vec2, 4>{c, start, corner, hit};
        }
        for (Vec2& p : points) {
            p = OrientRadial(p, origin, clockwise);
        }
        AppendNormalized(out, rect, sprite, color, points);
    }
}

// A 200 by 100 sprite in a 100 by 100 rectangle gives 100 by 50, moved up by 25. A zero or
// negative size on either side returns the rectangle unchanged, as no ratio can be formed.
Rect PreserveAspect(const Rect& rect, Vec2 spriteSize) {
    if (spriteSize.x <= 0.f || spriteSize.y <= 0.f || rect.width <= 0.f || rect.height <= 0.f) {
        return rect;
    }
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width / rect.height;
    Rect r = rect;
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteRatio;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

float QuadArea(const CanvasQuad& quad) {
    // Shoelace formula over the four corners.
    float twice = 0.f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2& a = quad.corners[i].position;
        const Vec2& b = quad.corners[(i + 1) % 4].position;
        twice += a.x * b.y - b.x * a.y;
    }
    // The sign depends on the winding, which mirrored radial fills reverse, so it is dropped. A
    // repeated corner adds nothing to the sum.
    return std::abs(twice) * 0.5f;
}

}  // namespace engine
