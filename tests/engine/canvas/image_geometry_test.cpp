// Quads of sliced and filled images, checked by position, texture coordinates and area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/canvas/image_geometry.h"

namespace engine {
namespace {

Sprite Bordered(Vec2 size, Vec4 border) {
    Sprite s;
    s.name = "test";
    s.texture = CanvasTexture::Sprites();
    s.size = size;
    s.border = border;
    return s;  // uv 0..1, so texture coordinates read as the sprite's own 0..1 space
}

float TotalArea(const std::vector<CanvasQuad>& quads) {
    float sum = 0.f;
    for (const CanvasQuad& q : quads) {
        sum += QuadArea(q);
    }
    return sum;
}

// The mean of every corner of every quad: where the filled part lies.
Vec2 Centroid(const std::vector<CanvasQuad>& quads) {
    Vec2 sum(0.f);
    for (const CanvasQuad& q : quads) {
        for (const CanvasVertex& v : q.corners) {
            sum += v.position;
        }
    }
    return sum / (4.f * static_cast<float>(quads.size()));
}

TEST(ImageGeometry, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    std::vector<CanvasQuad> out;
    const Rect rect{0.f, 0.f, 300.f, 200.f};
    AppendSlicedImage(out, rect, Bordered({96.f, 96.f}, {40.f, 30.f, 20.f, 10.f}), Color::White());
    ASSERT_EQ(out.size(), 9u);
    // Bottom-left slice: the border's size on screen and in the texture.
    EXPECT_EQ(out[0].corners[0].position, Vec2(0.f, 0.f));
    EXPECT_EQ(out[0].corners[2].position, Vec2(40.f, 30.f));
    EXPECT_NEAR(out[0].corners[2].uv.x, 40.f / 96.f, 1e-6f);
    EXPECT_NEAR(out[0].corners[2].uv.y, 30.f / 96.f, 1e-6f);
    // The middle slice takes what is left.
    EXPECT_EQ(out[4].corners[0].position, Vec2(40.f, 30.f));
    EXPECT_EQ(out[4].corners[2].position, Vec2(280.f, 190.f));
    EXPECT_NEAR(out[4].corners[2].uv.x, 1.f - 20.f / 96.f, 1e-6f);
    EXPECT_NEAR(TotalArea(out), 300.f * 200.f, 1e-2f);

    out.clear();
    AppendSlicedImage(out, rect, Bordered({96.f, 96.f}, Vec4(40.f)), Color::White(), 1.f, false);
    EXPECT_EQ(out.size(), 8u) << "no middle";
}

TEST(ImageGeometry, SlicedBordersShrinkEvenlyWhenTheRectangleIsSmall) {
    std::vector<CanvasQuad> out;
    AppendSlicedImage(out, {0.f, 0.f, 60.f, 200.f}, Bordered({96.f, 96.f}, Vec4(40.f)), Color::White());
    // 80 units of borders across 60: both axes shrink by 0.75, so corners stay square.
    EXPECT_EQ(out[0].corners[2].position, Vec2(30.f, 30.f));
    EXPECT_NEAR(TotalArea(out), 60.f * 200.f, 1e-2f);
    EXPECT_EQ(out.size(), 6u) << "the empty middle column is left out";

    out.clear();
    AppendSlicedImage(out, {0.f, 0.f, 300.f, 200.f}, Bordered({96.f, 96.f}, Vec4(40.f)), Color::White(),
                      0.5f);
    EXPECT_EQ(out[0].corners[2].position, Vec2(20.f, 20.f)) << "border scale";
}

TEST(ImageGeometry, LinearFillsKeepTheirOriginSide) {
    const Rect rect{10.f, 20.f, 200.f, 100.f};
    const Sprite s = Bordered({64.f, 64.f}, Vec4(0.f));
    struct Case {
        FillMethod method;
        int origin;
        Rect expected;
    } cases[] = {
        {FillMethod::Horizontal, fill_origin::kLeft, {10.f, 20.f, 60.f, 100.f}},
        {FillMethod::Horizontal, fill_origin::kRight, {150.f, 20.f, 60.f, 100.f}},
        {FillMethod::Vertical, fill_origin::kBottom, {10.f, 20.f, 200.f, 30.f}},
        {FillMethod::Vertical, fill_origin::kTop, {10.f, 90.f, 200.f, 30.f}},
    };
    for (const Case& c : cases) {
        std::vector<CanvasQuad> out;
        AppendFilledImage(out, rect, s, Color::White(), c.method, c.origin, true, 0.3f);
        ASSERT_EQ(out.size(), 1u);
        const Vec2 lo = out[0].corners[0].position;
        const Vec2 hi = out[0].corners[2].position;
        EXPECT_NEAR(lo.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(hi.x - lo.x, c.expected.width, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.expected.height, 1e-3f);
        // Texture coordinates cut the sprite at the same place.
        EXPECT_NEAR(out[0].corners[0].uv.x, (lo.x - rect.x) / rect.width, 1e-5f);
        EXPECT_NEAR(out[0].corners[2].uv.y, (hi.y - rect.y) / rect.height, 1e-5f);
    }
    std::vector<CanvasQuad> none;
    AppendFilledImage(none, rect, s, Color::White(), FillMethod::Horizontal, 0, true, 0.f);
    EXPECT_TRUE(none.empty());
}

// The share of a square a sweep of `amount` turns covers: the sweep is by angle, so
// within a quadrant the covered triangle grows with the tangent of the angle swept.
float SweptShare(float amount) {
    float share = 0.f;
    for (int k = 0; k < 4; ++k) {
        const float part = std::clamp(amount * 4.f - static_cast<float>(k), 0.f, 1.f);
        const float quarter = 3.14159265f / 2.f;
        share += part <= 0.5f ? 0.125f * std::tan(part * quarter)
                              : 0.25f - 0.125f * std::tan((1.f - part) * quarter);
    }
    return share;
}

TEST(ImageGeometry, RadialFillCoversItsShareInTheRightQuadrants) {
    const Rect rect{0.f, 0.f, 200.f, 100.f};  // not square: shares are of the rectangle
    const Sprite s = Bordered({64.f, 64.f}, Vec4(0.f));
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        Vec2 centroidSide;  // sign of the filled part's centroid from the centre (0: centred)
    } cases[] = {
        {0.25f, fill_origin::kRadialTop, true, {1.f, 1.f}},       // top-right quadrant
        {0.25f, fill_origin::kRadialTop, false, {-1.f, 1.f}},     // top-left
        {0.25f, fill_origin::kRadialBottom, true, {-1.f, -1.f}},  // bottom-left
        {0.25f, fill_origin::kRadialRight, true, {1.f, -1.f}},    // bottom-right
        {0.25f, fill_origin::kRadialLeft, false, {-1.f, -1.f}},   // bottom-left, the other way
        {0.5f, fill_origin::kRadialTop, true, {1.f, 0.f}},        // right half
        {0.5f, fill_origin::kRadialTop, false, {-1.f, 0.f}},      // left half
        {0.125f, fill_origin::kRadialTop, true, {1.f, 1.f}},
        {0.6f, fill_origin::kRadialTop, true, {1.f, -1.f}},
        {1.f, fill_origin::kRadialTop, true, {0.f, 0.f}},
        {1.f, fill_origin::kRadialBottom, false, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        std::vector<CanvasQuad> out;
        AppendFilledImage(out, rect, s, Color::White(), FillMethod::Radial360, c.origin, c.clockwise,
                          c.amount);
        const std::string what = "amount " + std::to_string(c.amount) + " origin " +
                                 std::to_string(c.origin) +
                                 (c.clockwise ? " clockwise" : " counter-clockwise");
        EXPECT_LE(out.size(), 4u) << what;
        EXPECT_NEAR(TotalArea(out), SweptShare(c.amount) * 200.f * 100.f, 1.f) << what;
        const Vec2 d = Centroid(out) - rect.center();
        for (int axis = 0; axis < 2; ++axis) {
            if (c.centroidSide[axis] == 0.f) {
                EXPECT_NEAR(d[axis], 0.f, 1e-2f) << what << " axis " << axis;
            } else {
                EXPECT_GT(d[axis] * c.centroidSide[axis], 0.f) << what << " axis " << axis;
            }
        }
        for (const CanvasQuad& q : out) {
            for (const CanvasVertex& v : q.corners) {
                EXPECT_TRUE(rect.Contains(v.position)) << what;
                EXPECT_NEAR(v.uv.x, v.position.x / 200.f, 1e-5f) << what;
            }
        }
    }
}

TEST(ImageGeometry, PreserveAspectCentresTheLargestFittingRectangle) {
    const Rect wide = PreserveAspect({0.f, 0.f, 400.f, 100.f}, {50.f, 50.f});
    EXPECT_EQ(wide, (Rect{150.f, 0.f, 100.f, 100.f}));
    const Rect tall = PreserveAspect({0.f, 0.f, 100.f, 400.f}, {200.f, 100.f});
    EXPECT_EQ(tall, (Rect{0.f, 175.f, 100.f, 50.f}));
}

}  // namespace
}  // namespace engine
