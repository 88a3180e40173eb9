#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct TurnCase {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

// The left-handed conventions, one row each: which way a positive angle turns.
TEST(Rotation, ConventionTable) {
    const TurnCase cases[] = {
        {{0, 90, 0}, kForward, kRight},    // yaw right: +Z towards +X
        {{0, 0, 90}, kRight, kUp},         // roll: +X towards +Y
        {{90, 0, 0}, kUp, kForward},       // pitch: +Y towards +Z
        {{90, 0, 0}, kForward, -kUp},      // pitching +90 looks down
        {{0, -90, 0}, kForward, -kRight},  // yaw left
        {{0, 90, 90}, kRight, kUp},        // roll applies before yaw
        {{90, 90, 0}, kUp, kRight},        // pitch then yaw: up tips forward, then turns right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectVec(FromEuler(c.euler) * c.input, c.expected);
    }
}

TEST(Rotation, EulerRoundTripsInto0To360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 200}, {-30, -45, -60}, {0, 270, 0}, {80, 190, 10}};
    for (const auto& e : cases) {
        const Vec3 back = ToEuler(FromEuler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
        EXPECT_LT(AngleBetween(FromEuler(back), FromEuler(e)), 1e-2f);
    }
    // At the pole the roll folds into yaw, but the rotation is the same.
    EXPECT_LT(AngleBetween(FromEuler(ToEuler(FromEuler({90, 30, 20}))), FromEuler({90, 30, 20})), 1e-2f);
}

TEST(Rotation, LookRotationAndAngles) {
    ExpectVec(LookRotation(kRight) * kForward, kRight);
    ExpectVec(LookRotation(kRight) * kUp, kUp);
    ExpectVec(LookRotation(kUp) * kForward, kUp);  // degenerate up: still a valid rotation
    EXPECT_NEAR(DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.f, 350.f), -20.f, 1e-4f);
    EXPECT_NEAR(Repeat(-10.f, 360.f), 350.f, 1e-4f);
}

}  // namespace
}  // namespace engine
