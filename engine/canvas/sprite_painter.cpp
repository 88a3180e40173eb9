/*
 * Draws antialiased shapes into a bitmap by asking, for each texel, how much of it the shape
 * covers. The shape methods describe themselves as an alpha function and a colour function and
 * pass both to Fill, which scales the colour's alpha by the coverage and hands the texel to Blend.
 * Coverage skips Fill and feeds Blend from a ready-made mask. Calls composite over what is already
 * there, so the order of drawing matters.
 */
#include "engine/canvas/sprite_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(Clamp01(v) * 255.f + 0.5f);
}
// Turns a signed distance into a one-texel ramp: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float EdgeCoverage(float distance) {
    return Clamp01(0.5f - distance);
}
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
}  // namespace

SpritePainter::SpritePainter(int width, int height, Color transparent) : bitmap_(width, height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap_.at(x, y);
            p[0] = ToByte(transparent.r);
            p[1] = ToByte(transparent.g);
            p[2] = ToByte(transparent.b);
            // The alpha of the colour passed in is ignored; alpha 0 is also what tells Blend that
            // nothing has been drawn here yet.
            p[3] = 0;
        }
    }
}

// The radius is cut to half the shorter side, so 40 on a 96x20 box becomes 10 and the ends are
// round. q is measured from the centre of the nearest corner's arc: its positive part gives the
// distance outside, its larger component the depth inside. At the centre of a 96x96 box with
// radius 40, q is -8 and the result -8 - 40 = -48.
float SpritePainter::RoundedRectDistance(Vec2 p, const Rect& box, float radius) {
    const Vec2 half = box.size() * 0.5f;
    const float r = std::min({radius, half.x, half.y});
    const Vec2 q = glm::abs(p - box.center()) - half + Vec2(r);
    const float outside = glm::length(glm::max(q, Vec2(0.f)));
    const float inside = std::min(std::max(q.x, q.y), 0.f);
    return outside + inside - r;
}

void SpritePainter::Blend(int x, int y, Color c) {
    if (c.a <= 0.f) {
        return;
    }
    std::uint8_t* p = bitmap_.at(x, y);
    if (p[3] == 0 || c.a >= 1.f) {
        // Nothing beneath, or nothing shows through: the source as it is.
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
        return;
    }
    const float da = p[3] / 255.f;
    // Colours are stored unpremultiplied, so the weighted sum is divided by the resulting alpha.
    // White at alpha 0.5 over opaque black gives outA 1 and a channel of 0.5, stored as 128.
    const float outA = c.a + da * (1.f - c.a);
    auto mix = [&](std::uint8_t dst, float src) {
        const float d = dst / 255.f;
        return ToByte((src * c.a + d * da * (1.f - c.a)) / outA);
    };
    p[0] = mix(p[0], c.r);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.b);
    p[3] = ToByte(outA);
}

void SpritePainter::Fill(const std::function<float(Vec2)>& alpha, const std::function<Color(Vec2)>& color) {
    for (int y = 0; y < bitmap_.height; ++y) {
        for (int x = 0; x < bitmap_.width; ++x) {
            // Sampling at texel centres keeps whole-number boxes sharp: beside a straight edge the
            // centres lie at distance -0.5 and 0.5, which is full and no coverage.
            const Vec2 p(x + 0.5f, y + 0.5f);
            const float a = alpha(p);
            if (a <= 0.f) {
                continue;
            }
            Color c = color(p);
            c.a *= a;
            Blend(x, y, c);
        }
    }
}

void SpritePainter::RoundedRect(const Rect& box, float radius, Color top, Color bottom) {
    Fill([&](Vec2 p) { return EdgeCoverage(RoundedRectDistance(p, box, radius)); },
         [&](Vec2 p) { return LerpColor(top, bottom, (p.y - box.y) / std::max(box.height, 1.f)); });
}

void SpritePainter::RoundedRectOutline(const Rect& box, float radius, float thickness, Color color) {
    Fill(
        [&](Vec2 p) {
            const float d = RoundedRectDistance(p, box, radius);
            // The shape minus the same shape shrunk by the thickness. With thickness 2, distances
            // -0.5 and -1.5 give 1, and -2.5 gives 0.
            return EdgeCoverage(d) * (1.f - EdgeCoverage(d + thickness));
        },
        [&](Vec2) { return color; });
}

void SpritePainter::RoundedRectShadow(const Rect& box, float radius, float blur, Color color) {
    // Alpha is 1 at `blur` inside the edge, 0.5 on it and 0 at `blur` outside, so the box needs
    // that much margin in the bitmap or the shadow is cut off.
    Fill([&](Vec2 p) { return 1.f - SmoothStep(-blur, blur, RoundedRectDistance(p, box, radius)); },
         [&](Vec2) { return color; });
}

void SpritePainter::Circle(Vec2 center, float radius, Color color) {
    Fill([&](Vec2 p) { return EdgeCoverage(glm::length(p - center) - radius); }, [&](Vec2) { return color; });
}

void SpritePainter::Ring(Vec2 center, float radius, float thickness, Color color) {
    Fill(
        [&](Vec2 p) {
            // The radius is the outer edge: radius 10 and thickness 3 fill the band from 7 to 10.
            const float d = glm::length(p - center) - radius;
            return EdgeCoverage(d) * (1.f - EdgeCoverage(d + thickness));
        },
        [&](Vec2) { return color; });
}

void SpritePainter::Glow(Vec2 center, float radius, Color color) {
    Fill(
        [&](Vec2 p) {
            const float t = Clamp01(1.f - glm::length(p - center) / radius);
            // Squaring makes the glow fall off quickly: halfway to the radius its alpha is 0.25.
            return t * t;
        },
        [&](Vec2) { return color; });
}

void SpritePainter::Coverage(int x0, int y0, int width, int height, const unsigned char* coverage,
                             Color color) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int tx = x0 + x;
            const int ty = y0 + y;
            // Blend does no bounds check of its own, so a mask hanging over the bitmap's edge is
            // clipped here.
            if (tx < 0 || ty < 0 || tx >= bitmap_.width || ty >= bitmap_.height) {
                continue;
            }
            Color c = color;
            c.a *= coverage[static_cast<std::size_t>(y) * width + x] / 255.f;
            Blend(tx, ty, c);
        }
    }
}

}  // namespace engine
