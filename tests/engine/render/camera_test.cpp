#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr glm::ivec2 kScreen{540, 960};

Camera perspectiveAtOrigin() {
    return Camera{};
}

Camera orthographicAtOrigin() {
    Camera c;
    c.projection = Projection::Orthographic;
    c.orthographicSize = 4.0f;
    return c;
}

struct Direction {
    const char* name;
    glm::vec3 point;  // in front of a camera at the origin looking along +Z
    int expectX;      // -1 left of centre, 0 centre, +1 right
    int expectY;      // -1 below, 0 centre, +1 above
};

class Handedness : public ::testing::TestWithParam<std::tuple<Projection, Direction>> {};

TEST_P(Handedness, PointsLandOnTheExpectedSideOfTheScreen) {
    const auto& [projection, d] = GetParam();
    Camera cam = projection == Projection::Perspective ? perspectiveAtOrigin() : orthographicAtOrigin();
    const glm::vec3 s = WorldToScreen(cam, kScreen, d.point);
    const glm::vec2 centre = glm::vec2(kScreen) * 0.5f;
    auto side = [](float v, float c) { return v > c + 0.5f ? 1 : (v < c - 0.5f ? -1 : 0); };
    EXPECT_EQ(side(s.x, centre.x), d.expectX) << d.name << " x=" << s.x;
    EXPECT_EQ(side(s.y, centre.y), d.expectY) << d.name << " y=" << s.y;
    EXPECT_NEAR(s.z, d.point.z, 1e-4f) << "depth is the distance along the view axis";
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Handedness,
    ::testing::Combine(
        ::testing::Values(Projection::Perspective, Projection::Orthographic),
        ::testing::Values(Direction{"ahead", {0, 0, 10}, 0, 0}, Direction{"right", {1, 0, 10}, 1, 0},
                          Direction{"left", {-1, 0, 10}, -1, 0}, Direction{"up", {0, 1, 10}, 0, 1},
                          Direction{"down", {0, -1, 10}, 0, -1}, Direction{"up_right", {2, 1, 5}, 1, 1})));

TEST(Camera, YawFollowsTheLeftHandRule) {
    // +90 degrees about +Y turns the view from +Z to +X: a right turn seen from above.
    Camera cam;
    cam.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec3 s = WorldToScreen(cam, kScreen, {10, 0, 0});
    EXPECT_NEAR(s.x, 270.0f, 1e-3f);
    EXPECT_NEAR(s.y, 480.0f, 1e-3f);
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
    // What was straight ahead (+Z) is now on the left.
    EXPECT_LT(WorldToScreen(cam, kScreen, {1, 0, 10}).x, 270.0f);
}

TEST(Camera, PerspectiveEdgesMatchTheFieldOfView) {
    Camera cam;
    cam.fieldOfView = 90.0f;
    // At 45 degrees up the point sits on the top edge.
    EXPECT_NEAR(WorldToScreen(cam, kScreen, {0, 10, 10}).y, 960.0f, 1e-2f);
    // Horizontally the half-width is aspect times the half-height.
    EXPECT_NEAR(WorldToScreen(cam, kScreen, {10.0f * 540 / 960, 0, 10}).x, 540.0f, 1e-2f);
}

TEST(Camera, BehindTheCameraHasNegativeDepth) {
    const glm::vec3 s = WorldToScreen(Camera{}, kScreen, {0, 0, -5});
    EXPECT_LT(s.z, 0.0f);
}

class RoundTrip : public ::testing::TestWithParam<Projection> {};

TEST_P(RoundTrip, ScreenToWorldInvertsWorldToScreen) {
    Camera cam = GetParam() == Projection::Perspective ? perspectiveAtOrigin() : orthographicAtOrigin();
    cam.position = {3, 2, -7};
    cam.rotation = glm::angleAxis(glm::radians(25.0f), glm::normalize(glm::vec3(0.3f, 1, 0.2f)));
    cam.viewport = {0.25f, 0.1f, 0.5f, 0.8f};
    for (const glm::vec3 p : {glm::vec3(3, 2, 5), glm::vec3(-4, 6, 30), glm::vec3(8, -1, 2)}) {
        const glm::vec3 s = WorldToScreen(cam, kScreen, p);
        const glm::vec3 back = ScreenToWorld(cam, kScreen, s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 2e-3f) << p.x << "," << p.y << "," << p.z;
        // And the ray through that pixel passes through the point.
        const Ray ray = ScreenToRay(cam, kScreen, glm::vec2(s));
        const float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::distance(ray.at(along), p), 0.0f, 2e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, RoundTrip,
                         ::testing::Values(Projection::Perspective, Projection::Orthographic));

TEST(Camera, ViewportPlacesTheCameraInsideTheTarget) {
    Camera cam;
    cam.viewport = {0.125f, 0.0f, 0.75f, 1.0f};
    const TargetRect rect = cameraPixelRect(cam, {1000, 500});
    EXPECT_EQ(rect, (TargetRect{125, 0, 750, 500}));
    EXPECT_FLOAT_EQ(cameraAspect(cam, {1000, 500}), 1.5f);
    // The centre of the view is the centre of the viewport, not of the target.
    const glm::vec3 s = WorldToScreen(cam, {1000, 500}, {0, 0, 10});
    EXPECT_NEAR(s.x, 500.0f, 1e-3f);
    EXPECT_NEAR(s.y, 250.0f, 1e-3f);
    cam.viewport = {0.9f, 0.9f, 0.5f, 0.5f};  // clipped by the target's edge
    EXPECT_EQ(cameraPixelRect(cam, {100, 100}), (TargetRect{90, 90, 10, 10}));
}

TEST(Camera, RayStartsOnTheNearPlane) {
    Camera cam;
    cam.nearClip = 0.5f;
    const Ray ray = ScreenToRay(cam, kScreen, {270, 480});
    EXPECT_NEAR(glm::distance(ray.origin, glm::vec3(0, 0, 0.5f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
