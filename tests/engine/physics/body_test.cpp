/*
 * Checks how rigidbodies move: falling and sleeping, kinematic moves, pushes and torques, the mass
 * of a compound, and repeatability. A test builds its own World, adds bodies to it, advances it in
 * fixed steps with RunSteps and then compares the body or its transform with a value worked out by
 * hand. Pushes are given between steps and read back after the next one. The two parameterised
 * suites run a table of such pushes on a lone crate, where nothing else can change its velocity.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/math/rotation.h"
#include "engine/physics/capsule_collider.h"
#include "physics_scene.h"

namespace engine {
namespace {

using test::Ball;
using test::Crate;
using test::Ground;
using test::kStep;
using test::RunSteps;

// The tolerance holds for each axis on its own, and a failure is recorded without ending the test,
// so one call can report all three axes.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A body alone in space: no gravity, no drag, so one step shows exactly what was applied.
Rigidbody& FloatingCrate(World& world, const Vec3& position, const Vec3& size, float mass) {
    Rigidbody& rb = Crate(world, "crate", position, size);
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0.f);
    // The mass matters to the expected values: forces and impulses are divided by it, and the
    // moments of inertia grow with it.
    rb.SetMass(mass);
    return rb;
}

TEST(Body, FallingBodyLandsAndFallsAsleepOnStaticBox) {
    World world;
    Ground(world);
    Rigidbody& ball = Ball(world, "ball", Vec3(0.f, 3.f, 0.f));

    // Half a second of fall: 9.81 / 3600 * 465 is about 1.267 m, which leaves the ball near y =
    // 1.733, still well clear of its rest height, so no contact disturbs the formula.
    RunSteps(world, 30);
    // Semi-implicit Euler: after n steps the drop is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball.transform().position().y, 3.f - 9.81f * kStep * kStep * 30 * 31 / 2, 1e-3f);
    EXPECT_FALSE(ball.IsSleeping());

    // Five seconds in all. The ground's top is at y = 0, so a ball of radius 0.5 rests with its
    // centre at 0.5.
    RunSteps(world, 270);
    ExpectNear(ball.transform().position(), Vec3(0.f, 0.5f, 0.f), 0.02f);
    EXPECT_EQ(ball.transform().position(), ball.position()) << "the transform follows the body";
    EXPECT_TRUE(ball.IsSleeping());

    // An impulse changes velocity by impulse / mass, so the 300 m/s bound below holds only while
    // the ball's mass, left at its default here, is under about 1.33 kg.
    ball.AddForce(Vec3(0.f, 400.f, 0.f), ForceMode::Impulse);
    RunSteps(world, 1);
    EXPECT_FALSE(ball.IsSleeping()) << "a push wakes the body";
    EXPECT_GT(ball.velocity().y, 300.f);
}

TEST(Body, ClearingTheKinematicFlagHandsTheBodyToPhysics) {
    World world;
    Ground(world);
    Rigidbody& crate = Crate(world, "crate", Vec3(0.f, 5.f, 0.f), Vec3(1.f));
    // Set before the first step, so gravity has had no chance to give the crate any speed.
    crate.SetKinematic(true);
    RunSteps(world, 30);
    EXPECT_EQ(crate.transform().position(), Vec3(0.f, 5.f, 0.f)) << "a kinematic body ignores gravity";

    // A jump of 2 m along X within one step amounts to 120 m/s, a speed the handover below must
    // not keep.
    crate.transform().SetPosition(Vec3(2.f, 6.f, 0.f));
    RunSteps(world, 1);
    EXPECT_EQ(crate.position(), Vec3(2.f, 6.f, 0.f)) << "a kinematic body follows its transform";

    // From rest at y = 6, half a second of fall ends near y = 4.73 at about -4.9 m/s, inside both
    // bounds. With the jump's speed kept, x would be some 60 m off.
    crate.SetKinematic(false);
    RunSteps(world, 30);
    EXPECT_LT(crate.transform().position().y, 5.5f);
    EXPECT_LT(crate.velocity().y, -3.f);
    EXPECT_NEAR(crate.transform().position().x, 2.f, 1e-4f)
        << "handed over at rest, not with the move's speed";
}

TEST(Body, KinematicMovePushesDynamicBodies) {
    World world;
    Ground(world);
    Rigidbody& ball = Ball(world, "ball", Vec3(1.f, 0.5f, 0.f));
    Rigidbody& pusher = Crate(world, "pusher", Vec3(-1.f, 0.5f, 0.f), Vec3(1.f));
    pusher.SetKinematic(true);
    // Counting from 1 makes the first step move already. Each target is worked out from the start
    // point, not added to the last one, so rounding does not pile up: 3 m/s for 60 steps takes x
    // from -1 to 2.
    for (int i = 1; i <= 60; ++i) {
        pusher.MovePosition(Vec3(-1.f + 3.f * kStep * static_cast<float>(i), 0.5f, 0.f));
        RunSteps(world, 1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.f, 1e-4f)
        << "the transform follows the move after the step";
    // The box's front face ends at x = 2.5 and the ball's radius is 0.5, so its centre belongs at
    // 3 or beyond; 2.9 leaves room for a little overlap.
    EXPECT_GT(ball.transform().position().x, 2.9f) << "the ball is pushed ahead of the box";
}

// One row of the push table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct PushCase {
    const char* name;
    // Called once, before the single step, and may set up the body (drag, constraints, velocity)
    // as well as push it.
    std::function<void(Rigidbody&)> push;
    Vec3 expectedVelocity;
};

class Push : public ::testing::TestWithParam<PushCase> {};

// A crate of 2 kg at (2, 0, 0); one step after the push its velocity is checked.
TEST_P(Push, ChangesVelocityAsItsModeSays) {
    World world;
    Rigidbody& rb = FloatingCrate(world, Vec3(2.f, 0.f, 0.f), Vec3(0.5f), 2.f);
    GetParam().push(rb);
    RunSteps(world, 1);
    ExpectNear(rb.velocity(), GetParam().expectedVelocity, 1e-4f);
}

// On the 2 kg crate this gives 120 / 2 / 60 = 1 m/s as a force over one step, but 120 / 2 = 60 m/s
// as an impulse.
constexpr float kF = 120.f;
// Each component of a unit vector at 45 degrees between two axes.
const float kInvSqrt2 = 1.f / std::sqrt(2.f);

// The explosion rows expect a falloff of 1 - distance / radius, measured to the crate's centre: 2
// m of 8 leaves 0.75, so 120 * 0.75 / 2 = 45 m/s. With an upwards modifier of 2 the push points
// along (2, 2, 0), as if from 2 m lower, while the falloff still uses the true 2 m of 4: 30 m/s,
// split into about 21.2 on X and on Y.
INSTANTIATE_TEST_SUITE_P(
    Body, Push,
    ::testing::Values(
        PushCase{"force_over_one_step", [](Rigidbody& rb) { rb.AddForce(Vec3(kF, 0.f, 0.f)); },
                 Vec3(kF / 2.f * kStep, 0.f, 0.f)},
        PushCase{"acceleration_ignores_mass",
                 [](Rigidbody& rb) { rb.AddForce(Vec3(0.f, 6.f, 0.f), ForceMode::Acceleration); },
                 Vec3(0.f, 6.f * kStep, 0.f)},
        PushCase{"impulse", [](Rigidbody& rb) { rb.AddForce(Vec3(0.f, 0.f, 6.f), ForceMode::Impulse); },
                 Vec3(0.f, 0.f, 3.f)},
        PushCase{"velocity_change",
                 [](Rigidbody& rb) { rb.AddForce(Vec3(6.f, 0.f, 0.f), ForceMode::VelocityChange); },
                 Vec3(6.f, 0.f, 0.f)},
        PushCase{"drag_divides_by_one_plus_drag_dt",
                 [](Rigidbody& rb) {
                     // One step of drag 3 divides the speed by 1 + 3 / 60 = 1.05, so 10 m/s
                     // becomes about 9.52.
                     rb.SetVelocity(Vec3(10.f, 0.f, 0.f));
                     rb.SetDrag(3.f);
                 },
                 Vec3(10.f / (1.f + 3.f * kStep), 0.f, 0.f)},
        // Explosions at the origin, 2 m from the crate's centre.
        PushCase{"explosion_quarter_of_radius_away",
                 [](Rigidbody& rb) { rb.AddExplosionForce(kF, Vec3(0.f), 8.f, 0.f, ForceMode::Impulse); },
                 Vec3(kF * 0.75f / 2.f, 0.f, 0.f)},
        PushCase{"explosion_half_radius_away",
                 [](Rigidbody& rb) { rb.AddExplosionForce(kF, Vec3(0.f), 4.f); },
                 Vec3(kF * 0.5f / 2.f * kStep, 0.f, 0.f)},
        PushCase{"explosion_comes_from_its_point",
                 [](Rigidbody& rb) {
                     // The crate is 1 m from this point, straight along -Z, so a push worked out
                     // from the world origin would go the wrong way, along +X.
                     rb.AddExplosionForce(kF, Vec3(2.f, 0.f, 1.f), 4.f, 0.f, ForceMode::Impulse);
                 },
                 Vec3(0.f, 0.f, -kF * 0.75f / 2.f)},
        PushCase{"explosion_at_the_radius_does_nothing",
                 [](Rigidbody& rb) { rb.AddExplosionForce(kF, Vec3(0.f), 2.f, 0.f, ForceMode::Impulse); },
                 Vec3(0.f)},
        PushCase{"explosion_beyond_the_radius_does_nothing",
                 [](Rigidbody& rb) {
                     // The centre is 3 m away with a radius of 2.5. Unclamped, the falloff would
                     // be 1 - 3 / 2.5 = -0.2 and would pull the crate towards the blast.
                     rb.AddExplosionForce(kF, Vec3(-1.f, 0.f, 0.f), 2.5f, 0.f, ForceMode::Impulse);
                 },
                 Vec3(0.f)},
        PushCase{"explosion_without_radius_has_no_falloff",
                 [](Rigidbody& rb) { rb.AddExplosionForce(kF, Vec3(0.f), 0.f, 0.f, ForceMode::Impulse); },
                 Vec3(kF / 2.f, 0.f, 0.f)},
        PushCase{"upwards_modifier_tilts_the_push_not_the_falloff",
                 [](Rigidbody& rb) { rb.AddExplosionForce(kF, Vec3(0.f), 4.f, 2.f, ForceMode::Impulse); },
                 Vec3(kF * 0.5f / 2.f * kInvSqrt2, kF * 0.5f / 2.f * kInvSqrt2, 0.f)},
        PushCase{"frozen_axes_keep_still",
                 [](Rigidbody& rb) {
                     rb.SetConstraints(RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezePositionZ);
                     // The speed on Y is there to show that the free axis keeps its motion while X
                     // and Z lose theirs.
                     rb.SetVelocity(Vec3(5.f, 1.f, 5.f));
                     // Would add 3 m/s on both frozen axes, so the row covers a push as well as a
                     // velocity that was set directly.
                     rb.AddForce(Vec3(6.f, 0.f, 6.f), ForceMode::Impulse);
                 },
                 Vec3(0.f, 1.f, 0.f)}),
    [](const auto& info) { return std::string(info.param.name); });

// The impulse is given in world space while the moments belong to the crate's own axes, so the
// rotation decides which moment divides the impulse.
struct SpinCase {
    const char* name;
    Vec3 eulerDegrees;  // the crate's rotation
    Vec3 impulse;       // world-space torque impulse
    Vec3 expected;      // angular velocity, world space, rad/s
};

class TorqueImpulse : public ::testing::TestWithParam<SpinCase> {};

// A 3 kg crate of 1 x 2 x 4 m: principal moments m/12 (b^2 + c^2, ...) = (5, 4.25, 1.25).
TEST_P(TorqueImpulse, ChangesAngularVelocityByInverseInertiaTimesImpulse) {
    World world;
    Rigidbody& rb = FloatingCrate(world, Vec3(0.f), Vec3(1.f, 2.f, 4.f), 3.f);
    // The turn goes through the transform just before the torque, with no step between, so the
    // result is right only if the new rotation counts when the impulse takes effect.
    rb.transform().SetEulerAngles(GetParam().eulerDegrees);
    rb.AddTorque(GetParam().impulse, ForceMode::Impulse);
    RunSteps(world, 1);
    // The same for the turned crate too: the tensor is expressed in the crate's own axes, not the
    // world's.
    ExpectNear(rb.inertiaTensor(), Vec3(5.f, 4.25f, 1.25f), 1e-4f);
    ExpectNear(rb.angularVelocity(), GetParam().expected, 1e-4f);
}

// Each result is impulse / moment: 2 / 5 = 0.4 about X and 2.5 / 1.25 = 2 about Z. A quarter turn
// about Y lays the crate's X axis along world Z, so the last row gives 2 / 5 = 0.4; ignoring the
// turn would give 2 / 1.25 = 1.6.
INSTANTIATE_TEST_SUITE_P(
    Body, TorqueImpulse,
    ::testing::Values(SpinCase{"about_x", Vec3(0.f), Vec3(2.f, 0.f, 0.f), Vec3(0.4f, 0.f, 0.f)},
                      SpinCase{"about_z", Vec3(0.f), Vec3(0.f, 0.f, 2.5f), Vec3(0.f, 0.f, 2.f)},
                      SpinCase{"turned_crate_uses_its_own_axes", Vec3(0.f, 90.f, 0.f), Vec3(0.f, 0.f, 2.f),
                               Vec3(0.f, 0.f, 0.4f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Body, CompoundMassSpreadsOverItsColliders) {
    World world;
    Object& root = world.CreateObject("body");
    Rigidbody& rb = root.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0.f);
    // Two equal boxes at x = -1 and x = 3 put the centre of mass at x = 1, away from the object's
    // origin. They join after the body was added, so its mass properties have to follow later
    // colliders.
    for (float x : {-1.f, 3.f}) {
        Object& part = world.CreateObject("part", &root);
        part.transform().SetLocalPosition(Vec3(x, 0.f, 0.f));
        part.AddComponent<BoxCollider>();
    }
    root.AddComponent<CapsuleCollider>().SetTrigger(true);  // triggers carry no mass

    // The object must stay at the origin although its centre of mass is 1 m away: mixing up the
    // two points would shift it.
    RunSteps(world, 10);
    ExpectNear(rb.centerOfMass(), Vec3(1.f, 0.f, 0.f), 1e-5f);
    ExpectNear(rb.worldCenterOfMass(), Vec3(1.f, 0.f, 0.f), 1e-5f);
    EXPECT_EQ(root.transform().position(), Vec3(0.f)) << "a body at rest stays where its object is";

    // 1 rad/s over 30 steps turns the body by 0.5 rad; this relies on the angular drag having been
    // set to zero above.
    rb.SetAngularVelocity(Vec3(0.f, 1.f, 0.f));
    RunSteps(world, 30);
    ExpectNear(rb.worldCenterOfMass(), Vec3(1.f, 0.f, 0.f), 1e-4f);
    // Spinning about the centre of mass carries the object's origin around it: after 0.5 rad
    // about +Y the origin (1 m from the centre, towards -X) has turned from -X towards +Z.
    ExpectNear(root.transform().position(), Vec3(1.f - std::cos(0.5f), 0.f, std::sin(0.5f)), 1e-4f);
}

// A scene with stacking, rolling and a compound, run twice in separate worlds.
std::vector<std::uint32_t> RunDeterminismScene() {
    // The world lives only for this call, so the body pointers gathered below must not leave it;
    // plain numbers are returned instead.
    World world;
    Ground(world);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i);
        // The crates are 1 m high and 1.01 m apart, so they start 1 cm clear of each other, each
        // shifted and turned 7 degrees more than the last to make the contacts uneven.
        Rigidbody& rb = Crate(world, "crate", Vec3(0.07f * f, 0.5f + 1.01f * f, -0.05f * f), Vec3(1.f));
        rb.transform().SetEulerAngles(Vec3(0.f, 7.f * f, 0.f));
        bodies.push_back(&rb);
    }
    for (int i = 0; i < 3; ++i) {
        // Dropped from above the stack, whose top is near y = 5, so they can strike it and roll.
        bodies.push_back(
            &Ball(world, "ball", Vec3(0.3f * static_cast<float>(i), 7.f + static_cast<float>(i), 0.2f)));
    }
    Object& car = world.CreateObject("car");
    car.transform().SetPosition(Vec3(-4.f, 2.f, 0.f));
    car.AddComponent<BoxCollider>().SetSize(Vec3(2.f, 0.5f, 4.f));
    Object& cabin = world.CreateObject("cabin", &car);
    cabin.transform().SetLocalPosition(Vec3(0.f, 0.5f, -0.5f));
    // A sphere on a child object, off the centre of the car's box, makes the car a compound of two
    // shapes.
    cabin.AddComponent<SphereCollider>().SetRadius(0.6f);
    Rigidbody& carBody = car.AddComponent<Rigidbody>();
    carBody.SetAngularVelocity(Vec3(0.3f, 2.f, 0.1f));
    carBody.SetVelocity(Vec3(3.f, 0.f, 0.f));
    bodies.push_back(&carBody);

    RunSteps(world, 180);
    std::vector<std::uint32_t> bits;
    for (Rigidbody* rb : bodies) {
        const Vec3 p = rb->transform().position();
        const Quat q = rb->transform().rotation();
        // Seven values for each of the nine bodies, 63 in all, in a fixed order so that the two
        // runs line up.
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
            // Compared as bits because float equality is not strict enough: it takes 0 and -0 as
            // equal, and it would call a NaN different from itself.
            bits.push_back(std::bit_cast<std::uint32_t>(v));
        }
    }
    return bits;
}

TEST(Body, SameInputsGiveBitIdenticalResults) {
    // Both runs happen in one process, one world gone before the next is built, so state carried
    // over between worlds would show as a difference.
    const std::vector<std::uint32_t> first = RunDeterminismScene();
    const std::vector<std::uint32_t> second = RunDeterminismScene();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine
