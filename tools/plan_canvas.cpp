/*
 * Rasterises filled shapes and pixel text into an RGBA image for a plan seen from above. World
 * points pass through ToPixel, which drops height and flips z; polygons and lines then end in
 * PolygonPx, while discs, rings and glyphs place their pixels directly. All of these write through
 * Blend, the one place that clips to the image and mixes colours. Blend leaves the alpha byte
 * alone, so Clear, which sets it to 255, belongs before any drawing. Later shapes cover earlier
 * ones, so call order is layer order.
 */
#include "tools/plan_canvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/render/screenshot.h"

namespace Zorvan::Tools {

namespace {

using engine::Vec2;
using engine::Vec3;

// 3x5 glyphs, one string of five rows of three columns ('#' lit).
struct Glyph {
    char c;
    // Must hold 15 characters, top row first: Text reads index row * 3 + col without checking the
    // length.
    const char* rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..####..####"},
    {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#..#..#"},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', "####..#..#..###"}, {'D', "##.#.##.##.###."}, {'E', "####..####..###"}, {'F', "####..####..#.."},
    {'G', "####..#.##.####"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.####"},
    {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', "####.##.##.####"}, {'P', "####.#####..#.."}, {'Q', "####.##.####..#"}, {'R', "##.#.###.#.##.#"},
    {'S', "####..###..####"}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
    {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
    {'.', ".............#."}, {'-', "......###......"}, {':', "....#.....#...."}, {'/', "..#..#.#.#..#.."},
    {'m', "......#######.#"}, {'%', "#.#..#.#.#..#.#"}, {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."},
};

const char* GlyphRows(char c) {
    // 'm' has its own glyph, which upper-casing would swap for 'M'. The unsigned char cast matters
    // because toupper is undefined for negative char values.
    if (c != 'm') {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const Glyph& g : kGlyphs) {
        if (g.c == c) {
            return g.rows;
        }
    }
    return nullptr;
}

}  // namespace

// Sides shorter than 1 are raised to 1, so an empty box cannot cause a division by zero. A box of
// 100 by 50 with longSide 1400 and margin 40 gives scale 14 and a 1480 by 780 image.
PlanCanvas::PlanCanvas(Vec2 lo, Vec2 hi, int longSide, int margin) : lo_(lo), hi_(hi), margin_(margin) {
    const Vec2 size = glm::max(hi - lo, Vec2(1.f));
    scale_ = static_cast<float>(longSide) / std::max(size.x, size.y);
    image_ = engine::Image(static_cast<int>(std::ceil(size.x * scale_)) + 2 * margin,
                           static_cast<int>(std::ceil(size.y * scale_)) + 2 * margin, 4);
}

// Rows grow downwards, so z is measured from hi_.y: in a box from (0, 0) to (100, 50) at scale 14
// and margin 40, x 10, z 50 lands on (180, 40).
Vec2 PlanCanvas::ToPixel(const Vec3& p) const {
    return {static_cast<float>(margin_) + (p.x - lo_.x) * scale_,
            static_cast<float>(margin_) + (hi_.y - p.z) * scale_};
}

Rgb PlanCanvas::At(int x, int y) const {
    const std::uint8_t* p = image_.at(x, y);
    return {p[0], p[1], p[2]};
}

void PlanCanvas::Clear(Rgb color) {
    for (int y = 0; y < image_.height; ++y) {
        for (int x = 0; x < image_.width; ++x) {
            std::uint8_t* p = image_.at(x, y);
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            p[3] = 255;
        }
    }
}

void PlanCanvas::Blend(int x, int y, Rgb color, float alpha) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) {
        return;
    }
    std::uint8_t* p = image_.at(x, y);
    const auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
        // The operands promote to int, so the difference may be negative: 200 under 100 at alpha
        // 0.25 gives 175. Alpha must stay within 0 to 1 for the result to fit a byte.
        return static_cast<std::uint8_t>(std::lround(under + (over - under) * alpha));
    };
    p[0] = mix(p[0], color.r);
    p[1] = mix(p[1], color.g);
    p[2] = mix(p[2], color.b);
}

void PlanCanvas::PolygonPx(const std::vector<Vec2>& points, Rgb color, float alpha) {
    if (points.size() < 3) {
        return;
    }
    float top = points[0].y;
    float bottom = points[0].y;
    for (const Vec2& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        // Rows are sampled at their pixel centres.
        const float sy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vec2 a = points[i];
            const Vec2 b = points[(i + 1) % points.size()];
            // The half-open test counts a vertex lying on the scanline once, which keeps the
            // crossings paired, and skips horizontal edges, so the division below never meets
            // zero.
            if ((a.y <= sy) != (b.y <= sy)) {
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Crossings at 2.4 and 5.6 fill pixels 2 to 5; a neighbour starting at 5.6 begins at
            // 6, so translucent shapes sharing an edge don't blend twice there.
            const int xa = std::max(0, static_cast<int>(std::lround(xs[i])));
            const int xb = std::min(image_.width - 1, static_cast<int>(std::lround(xs[i + 1])) - 1);
            for (int x = xa; x <= xb; ++x) {
                Blend(x, y, color, alpha);
            }
        }
    }
}

void PlanCanvas::Polygon(const std::vector<Vec3>& points, Rgb color, float alpha) {
    std::vector<Vec2> px;
    px.reserve(points.size());
    for (const Vec3& p : points) {
        px.push_back(ToPixel(p));
    }
    PolygonPx(px, color, alpha);
}

void PlanCanvas::LinePx(Vec2 a, Vec2 b, float widthPx, Rgb color, float alpha) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    // Too short to give a direction; dividing by len would blow up.
    if (len < 1e-3f) {
        return;
    }
    // Half the width to each side: from (0, 0) to (10, 0) at width 4, n is (0, 2). The ends are
    // cut square at a and b.
    const Vec2 n = Vec2(-d.y, d.x) / len * (widthPx * 0.5f);
    PolygonPx({a + n, b + n, b - n, a - n}, color, alpha);
}

void PlanCanvas::Line(const Vec3& a, const Vec3& b, float widthPx, Rgb color, float alpha) {
    LinePx(ToPixel(a), ToPixel(b), widthPx, color, alpha);
}

void PlanCanvas::Disc(const Vec3& centre, float radiusPx, Rgb color, float alpha) {
    const Vec2 c = ToPixel(centre);
    const int r = static_cast<int>(std::ceil(radiusPx));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // Radius 2.5 scans offsets -3 to 3; (2, 1) is in as 5 <= 6.25, (3, 0) is out.
            if (static_cast<float>(dx * dx + dy * dy) <= radiusPx * radiusPx) {
                Blend(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy, color, alpha);
            }
        }
    }
}

void PlanCanvas::Ring(const Vec3& centre, float radiusPx, float widthPx, Rgb color) {
    const Vec2 c = ToPixel(centre);
    const int r = static_cast<int>(std::ceil(radiusPx + widthPx));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // The band straddles the radius: radius 6 and width 2 keep distances 5 to 7.
            if (std::abs(d - radiusPx) <= widthPx * 0.5f) {
                Blend(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy, color, 1.f);
            }
        }
    }
}

void PlanCanvas::Text(Vec2 topLeft, std::string_view text, Rgb color, int scale) {
    int penX = static_cast<int>(topLeft.x);
    const int penY = static_cast<int>(topLeft.y);
    for (char c : text) {
        if (const char* rows = GlyphRows(c)) {
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (rows[row * 3 + col] != '#') {
                        continue;
                    }
                    for (int sy = 0; sy < scale; ++sy) {
                        for (int sx = 0; sx < scale; ++sx) {
                            Blend(penX + col * scale + sx, penY + row * scale + sy, color, 1.f);
                        }
                    }
                }
            }
        }
        // Three columns plus one blank, so at scale 2 characters start 8 pixels apart. Characters
        // without a glyph, such as a space, advance too.
        penX += 4 * scale;
    }
}

bool PlanCanvas::Save(const std::filesystem::path& path) const {
    return engine::WritePng(image_, path);
}

}  // namespace Zorvan::Tools
