/*
 * Checks the easing functions, their names and parameters, and the keyed curves that can stand in
 * for them. General rules are tested by walking through the eases by index and sampling each one,
 * and exact shapes by a table of known values. The curve tests go through Evaluate, and at the end
 * through Easing, which makes a curve callable like a built-in ease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"

namespace engine {
namespace {

// Needs the enumerators to run without gaps from 0 to kEaseCount - 1.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

// An ease that leaves the range 0 to 1 has to be listed here, or the range test holds it to the
// default of staying inside.
bool Overshoots(Ease e) {
    switch (e) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return true;
        default:
            return false;
    }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndOnlyBackAndElasticLeaveTheRange) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // Both ends are compared exactly, so that an eased value can land on its end without a
        // rounding rest.
        EXPECT_EQ(EaseValue(e, 0.f), 0.f);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.f) << "inputs are clamped";
        EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
        float lo = 0.f;
        float hi = 1.f;
        for (int k = 1; k < 200; ++k) {
            const float y = EaseValue(e, k / 200.f);
            ASSERT_TRUE(std::isfinite(y));
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        // Either side counts, because an In ease dips below 0 and an Out ease rises above 1.
        if (Overshoots(e)) {
            EXPECT_TRUE(lo < -0.01f || hi > 1.01f) << "overshoot expected";
        } else {
            EXPECT_GE(lo, 0.f);
            EXPECT_LE(hi, 1.f);
        }
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    EXPECT_EQ(ParseEase("Sideways"), std::nullopt);
}

TEST(Ease, KnownValuesAndSymmetry) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuint, 0.5f, 0.96875f},    {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBack, 0.5f, -0.0876975f},
    };
    // Two of them by hand: InOutQuart at 0.25 is 8 * 0.25^4 = 0.03125, and OutQuint at 0.5 is 1 -
    // 0.5^5 = 0.96875.
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
    }
    // Each InOut ease is point-symmetric about (0.5, 0.5).
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        // Chosen by name, so an InOut ease added to the enum is covered without a change here.
        if (EaseName(e).starts_with("InOut")) {
            for (float t : {0.1f, 0.3f, 0.45f}) {
                EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1.f - t), 1.f, 1e-5f) << EaseName(e);
            }
        }
    }
}

TEST(Ease, ParametersShapeBackAndElastic) {
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, {.overshoot = 0.f}), EaseValue(Ease::OutCubic, 0.5f), 1e-6f)
        << "no overshoot leaves a cubic";
    // Finds the highest of 399 inner samples, enough to compare how far two eases overshoot.
    const auto peak = [](const Easing& e) {
        float hi = 0.f;
        for (int k = 1; k < 400; ++k) {
            hi = std::max(hi, e(k / 400.f));
        }
        return hi;
    };
    EXPECT_GT(peak(Easing(Ease::OutBack, 3.f)), peak(Easing(Ease::OutBack)));
    EXPECT_GT(peak(Easing(Ease::OutElastic, 1.3f)), peak(Easing(Ease::OutElastic)));
    EXPECT_EQ(Easing(Ease::OutElastic, 1.3f, 0.5f)(1.f), 1.f);
}

TEST(AnimationCurve, HermiteSegmentsClampedEndsAndSteps) {
    const AnimationCurve line = AnimationCurve::Linear(0.f, 2.f, 2.f, 6.f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3.f) << "matching tangents give a straight line";
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 2.f);
    EXPECT_FLOAT_EQ(line.Evaluate(9.f), 6.f);

    const AnimationCurve s = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_FLOAT_EQ(s.Evaluate(0.5f), 0.5f);
    EXPECT_LT(s.Evaluate(0.05f), 0.05f) << "flat tangents start slowly";

    AnimationCurve bump({{1.f, 0.f, 0.f, 0.f}, {0.f, 0.f, 0.f, 4.f}});  // out of order on purpose
    bump.AddKey({0.5f, 1.f, 0.f, 0.f});
    // AddKey and the constructor both keep the keys sorted by time, so the new one lands in the
    // middle.
    ASSERT_EQ(bump.keys().size(), 3u);
    EXPECT_FLOAT_EQ(bump.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.f);
    // At 0.1 the first segment is a fifth done: the tangent adds 0.128 * 0.5 * 4 = 0.256 to the
    // 0.104 from the values.
    EXPECT_GT(bump.Evaluate(0.1f), 0.25f) << "a steep out-tangent rises fast";

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite out-tangent holds the key's value until the next key's time is reached.
    const AnimationCurve step({{0.f, 1.f, 0.f, inf}, {1.f, 3.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.f), 3.f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    EXPECT_FLOAT_EQ(Easing(AnimationCurve::Linear(0.f, 0.f, 1.f, 2.f))(0.25f), 0.5f) << "a curve as an ease";
}

}  // namespace
}  // namespace engine
