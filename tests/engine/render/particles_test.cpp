/*
 * Exercises the particle simulation and the trail ribbon on their own, with no world or device. A
 * test sets up a system through its modules, starts it with Play or spawns directly with Emit,
 * steps it by hand with a fixed time step, and then reads the live particles or the quads built
 * from them. Trails go the same way: positions are fed to Update one frame at a time, and the
 * points or the ribbon are checked. Expected counts come from step arithmetic, so the choice
 * between the two time steps matters wherever an event falls exactly on a boundary.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/trail.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// A power of two, so sums of steps land exactly on cycle and lifetime boundaries.
constexpr float kExactDt = 1.0f / 64.0f;

// Callers get a configured system that has not been started. Since only the seed varies between
// two fountains, a difference in their particles can only come from the random sequence.
ParticleSystem fountain(std::uint64_t seed) {
    ParticleSystem ps(seed);
    ps.main().startLifetime = {0.5f, 1.5f};
    ps.main().startSpeed = {2.0f, 4.0f};
    ps.main().startSize = {0.1f, 0.3f};
    ps.main().gravityModifier = 0.5f;
    ps.emission().rateOverTime = 50.0f;
    ps.emission().bursts = {{0.0f, 20}};
    ps.shape().shape = ParticleShape::Cone;
    return ps;
}

void run(ParticleSystem& ps, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
        ps.Update(dt);
    }
}

TEST(ParticleSystem, SameSeedGivesTheSameParticlesAndAnotherSeedDoesNot) {
    ParticleSystem a = fountain(42);
    ParticleSystem b = fountain(42);
    ParticleSystem c = fountain(43);
    for (ParticleSystem* ps : {&a, &b, &c}) {
        ps->Play();
        // At 1.5 s the shortest-lived particles (0.5 s) have already died, so the comparison
        // covers removal and the order of the survivors as well as spawning.
        run(*ps, 90);
    }
    ASSERT_EQ(a.particleCount(), b.particleCount());
    ASSERT_GT(a.particleCount(), 0u);
    for (std::size_t i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
    }
    bool differs = c.particleCount() != a.particleCount();
    // The loop runs only when the counts are equal, which keeps the index valid for both systems.
    for (std::size_t i = 0; !differs && i < a.particleCount(); ++i) {
        differs = a.particles()[i].position != c.particles()[i].position;
    }
    EXPECT_TRUE(differs);

    // A replay from stopped restarts the random sequence too.
    a.Stop(ParticleStop::StopEmittingAndClear);
    ParticleSystem fresh = fountain(42);
    a.Play();
    fresh.Play();
    run(a, 10);
    run(fresh, 10);
    ASSERT_EQ(a.particleCount(), fresh.particleCount());
    EXPECT_EQ(a.particles()[0].velocity, fresh.particles()[0].velocity);
}

TEST(ParticleSystem, EmitsBurstsAndRateOverEachCycle) {
    ParticleSystem ps(1);
    ps.main().duration = 1.0f;
    ps.main().startLifetime = 10.0f;
    ps.emission().rateOverTime = 32.0f;
    // The second burst fires 7 particles twice, 0.25 s apart, so at 0.5 s and 0.75 s. Both fall
    // inside the 1 s cycle.
    ps.emission().bursts = {{0.0f, 5}, {0.5f, 7, 2, 0.25f}};
    ps.Play();
    run(ps, 64, kExactDt);  // exactly one cycle
    EXPECT_EQ(ps.particleCount(), 5u + 7u + 7u + 32u);
    // One more step adds only the burst of 5: the rate yields 32 / 64 = half a particle per step,
    // which is not yet a whole one.
    run(ps, 1, kExactDt);
    EXPECT_EQ(ps.particleCount(), 5u + 14u + 32u + 5u) << "the second cycle starts with its burst";
}

TEST(ParticleSystem, NonLoopingStopsEmittingAndDiesOut) {
    ParticleSystem ps(1);
    ps.main().duration = 0.5f;
    ps.main().looping = false;
    ps.main().startLifetime = 0.25f;
    ps.emission().rateOverTime = 100.0f;
    ps.Play();
    // 32 steps are exactly the 0.5 s duration. Particles born near its end are still alive, and 16
    // further steps (0.25 s) outlast the last of them.
    run(ps, 32, kExactDt);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isAlive());
    run(ps, 16, kExactDt);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isAlive());
}

TEST(ParticleSystem, StartDelayHoldsTheFirstEmission) {
    ParticleSystem ps(1);
    ps.main().startDelay = 0.5f;
    ps.emission().bursts = {{0.0f, 3}};
    ps.emission().rateOverTime = 0.0f;
    ps.Play();
    // 29 frames reach 0.483 s and 31 reach 0.517 s. The checks keep clear of 0.5 s itself, because
    // sums of 1/60 do not land on it exactly.
    run(ps, 29);
    EXPECT_EQ(ps.particleCount(), 0u);
    run(ps, 2);
    EXPECT_EQ(ps.particleCount(), 3u);
}

TEST(ParticleSystem, GravityColourAndSizeFollowTheModules) {
    ParticleSystem ps(7);
    ps.main().startSpeed = 0.0f;
    ps.main().startLifetime = 2.0f;
    ps.main().gravityModifier = 1.0f;
    ps.main().startColor = {1, 0.5f, 0.5f, 1};
    ps.main().startSize = 2.0f;
    ps.emission().rateOverTime = 0.0f;
    ps.colorOverLifetime().enabled = true;
    ps.colorOverLifetime().color = Gradient::between({1, 1, 1, 1}, {0, 0, 0, 0});
    ps.sizeOverLifetime().enabled = true;
    ps.sizeOverLifetime().size = ParticleCurve::linear(1.0f, 0.0f);
    ps.Play();
    ps.Emit(1);
    // One second under full gravity gives a speed of 9.81 and a fall of about 4.9, so the bound of
    // -4.5 leaves room for the error of stepwise integration. It is also half of the 2 s lifetime,
    // where both curves stand at 0.5.
    run(ps, 60);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(p.position.y, -4.5f);
    EXPECT_NEAR(p.color.x, 0.5f, 1e-3f) << "half-way through its life: half the start colour";
    EXPECT_NEAR(p.color.y, 0.25f, 1e-3f);
    EXPECT_NEAR(p.color.w, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 1.0f, 1e-3f);
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitter) {
    auto emitAt = [](SimulationSpace space) {
        ParticleSystem ps(3);
        ps.main().simulationSpace = space;
        ps.main().startSpeed = 0.0f;
        ps.emission().rateOverTime = 0.0f;
        // With no shape and no speed the particle sits exactly at the emitter's origin, so the
        // quad's centre shows which matrix was used: the one at emission (x = 5) or the one at
        // drawing (x = 20).
        ps.shape().enabled = false;
        ps.Play();
        ps.Emit(1, glm::translate(glm::mat4(1.0f), {5, 0, 0}));
        MeshData quads;
        ps.BuildGeometry(glm::translate(glm::mat4(1.0f), {20, 0, 0}), {1, 0, 0}, {0, 1, 0}, quads);
        return quads.bounds().center();
    };
    EXPECT_NEAR(emitAt(SimulationSpace::World).x, 5.0f, 1e-4f);
    EXPECT_NEAR(emitAt(SimulationSpace::Local).x, 20.0f, 1e-4f);
}

TEST(ParticleSystem, ShapesEmitWhereTheySay) {
    ParticleSystem ps(11);
    ps.main().startLifetime = 100.0f;
    ps.main().startSpeed = 1.0f;
    ps.emission().rateOverTime = 0.0f;
    ps.shape().radius = 2.0f;
    ps.shape().angle = 30.0f;
    ps.Play();
    // Nothing is updated in this test, so positions and velocities are read as they were at birth.
    // With a start speed of 1, velocity.y is directly the cosine of the angle to +Y.
    ps.Emit(200);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 1e-5f);
        EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
        // Within the cone's 30 degrees of +Y.
        EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-4f);
    }
    ps.clear();
    ps.shape().shape = ParticleShape::Sphere;
    ps.shape().radiusThickness = 0.0f;
    // The radius of 2 set for the first shape still applies here; zero thickness puts the
    // particles on the surface instead of inside.
    ps.Emit(200);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-3f) << "a shell";
        EXPECT_GT(glm::dot(p.position, p.velocity), 0.0f) << "moving outwards";
    }
    ps.clear();
    ps.shape().shape = ParticleShape::Box;
    // The size is the full extent centred on the emitter, hence the limits of half of it on each
    // axis.
    ps.shape().boxSize = {1, 2, 3};
    ps.Emit(200);
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(std::abs(p.position.x), 0.5f);
        EXPECT_LE(std::abs(p.position.y), 1.0f);
        EXPECT_LE(std::abs(p.position.z), 1.5f);
    }
}

TEST(ParticleSystem, StopPauseAndClear) {
    ParticleSystem ps = fountain(5);
    ps.Play();
    run(ps, 10);
    const std::size_t count = ps.particleCount();
    ps.Pause();
    // At 50 per second a running fountain would add about 8 particles in these 10 frames, so an
    // unchanged count shows that the pause holds emission.
    run(ps, 10);
    EXPECT_EQ(ps.particleCount(), count);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop();
    EXPECT_EQ(ps.particleCount(), count) << "stopping keeps the live particles";
    EXPECT_FALSE(ps.isEmitting());
    ps.Stop(ParticleStop::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    ParticleSystem ps(1);
    ps.main().maxParticles = 8;
    // Emit works without Play, but it still obeys the cap: 42 of the 50 are dropped. Each survivor
    // becomes a quad of 4 vertices, 32 in all.
    ps.Emit(50);
    EXPECT_EQ(ps.particleCount(), 8u);
    MeshData quads;
    ps.BuildGeometry(glm::mat4(1.0f), {1, 0, 0}, {0, 1, 0}, quads);
    EXPECT_EQ(quads.vertexCount(), 32u);
    EXPECT_TRUE(quads.isConsistent());
}

TEST(Trail, AddsPointsByDistanceAndForgetsThemAfterItsTime) {
    Trail trail;
    trail.settings().time = 0.5f;
    trail.settings().minVertexDistance = 0.5f;
    for (int i = 0; i <= 40; ++i) {
        // A step covers 8 / 64 = 0.125 m, so the 0.5 m spacing is reached on every fourth frame.
        // At frame 40 the point of frame 8 is exactly 32 frames old and already counts as expired;
        // the oldest left is from frame 12, at 12 * 0.125 = 1.5.
        trail.Update(kExactDt, {0, 0, i * 0.125f});  // 8 m/s
    }
    // A point every 4 frames; each lives 32 frames, so those of frames 12..40 remain.
    ASSERT_EQ(trail.points().size(), 8u);
    EXPECT_EQ(trail.points().front().position.z, 1.5f);
    EXPECT_EQ(trail.points().back().position.z, 5.0f);
    MeshData ribbon;
    trail.BuildGeometry({5, 0, 0}, ribbon);
    ASSERT_EQ(ribbon.vertexCount(), 16u);
    EXPECT_TRUE(ribbon.isConsistent());
    EXPECT_NEAR(glm::distance(ribbon.positions[14], ribbon.positions[15]), 0.25f, 1e-4f)
        << "newest is widest";
    // Vertices come in pairs from oldest to newest. The oldest point has lived 28 of its 32
    // frames, which leaves an eighth of the 0.25 width.
    EXPECT_NEAR(glm::distance(ribbon.positions[0], ribbon.positions[1]), 0.25f * (1.0f - 28.0f / 32.0f),
                1e-4f);
}

TEST(Trail, StoppingEmissionLetsItFadeAndRestartingBreaksTheRibbon) {
    Trail trail;
    trail.settings().time = 1.0f;
    trail.settings().minVertexDistance = 0.1f;
    trail.settings().alignment = TrailAlignment::Flat;
    for (int i = 0; i < 10; ++i) {
        trail.Update(kExactDt, {0, 0, i * 0.25f});
    }
    trail.SetEmitting(false);
    for (int i = 10; i < 20; ++i) {
        trail.Update(kExactDt, {0, 5, i * 0.25f});  // in the air: no marks
    }
    EXPECT_EQ(trail.points().size(), 10u);
    trail.SetEmitting(true);
    for (int i = 20; i < 25; ++i) {
        trail.Update(kExactDt, {0, 0, i * 0.25f});
    }
    MeshData ribbon;
    // A ribbon of n points has n - 1 segments of two triangles. Bridging the gap would add a
    // segment and give 28 triangles instead of 26.
    trail.BuildGeometry({0, 10, 0}, ribbon);
    // Two ribbons of 10 and 5 points, nothing bridging the jump.
    EXPECT_EQ(ribbon.triangleCount(), (9u + 4u) * 2u);
    for (const glm::vec3& n : ribbon.normals) {
        EXPECT_NEAR(std::abs(n.y), 1.0f, 1e-4f) << "flat on the road";
    }
    // 70 frames are about 1.09 s, longer than the trail's 1 s, so even the newest mark from the
    // loops above has expired.
    for (int i = 0; i < 70; ++i) {
        trail.Update(kExactDt, {0, 0, 5});
    }
    EXPECT_EQ(trail.points().size(), 1u) << "only the point where it stands";
}

}  // namespace
}  // namespace engine
