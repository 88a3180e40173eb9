// Looping particle systems that no camera sees are not advanced, and replay what they
// missed when they come back into view.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A camera at the origin looking along +z, and a looping system 10 m ahead of it.
struct Stage {
    World world;
    Transform* camera = nullptr;
    ParticleSystemComponent* system = nullptr;

    Stage() {
        world.Get<RenderSystem>().SetScreenSize({540, 960});
        Object& cam = world.CreateObject("Camera");
        cam.AddComponent<CameraComponent>();
        camera = &cam.transform();
        Object& fire = world.CreateObject("Fire");
        fire.transform().SetPosition(Vec3(0.f, 0.f, 10.f));
        system = &fire.AddComponent<ParticleSystemComponent>();
        system->main().startLifetime = {1.f, 2.f};
        system->main().startSpeed = {0.5f, 1.f};
        system->emission().rateOverTime = 30.f;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kFrame);
        }
    }
    // Far away and facing the other way: the system is neither seen nor near.
    void LookAway() {
        camera->SetPosition(Vec3(0.f, 0.f, -200.f));
        camera->LookAt(Vec3(0.f, 0.f, -300.f));
    }
    void LookBack() {
        camera->SetPosition(Vec3(0.f));
        camera->LookAt(Vec3(0.f, 0.f, 10.f));
    }
};

void ExpectSameParticles(const ParticleSystem& a, const ParticleSystem& b) {
    ASSERT_EQ(a.particleCount(), b.particleCount());
    EXPECT_EQ(a.time(), b.time());
    for (std::size_t i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position) << i;
        EXPECT_EQ(a.particles()[i].age, b.particles()[i].age) << i;
    }
}

TEST(ParticleSkip, AnUnseenSystemWaitsAndCatchesUpAsIfItHadRunAllAlong) {
    Stage watched;
    Stage skipped;
    watched.Frames(30);
    skipped.Frames(30);
    ExpectSameParticles(watched.system->system(), skipped.system->system());

    // A second away, less than a particle's lifetime: the system stands still meanwhile.
    const float before = skipped.system->system().time();
    skipped.LookAway();
    watched.Frames(60);
    skipped.Frames(60);
    EXPECT_EQ(skipped.system->framesMissed(), 60);
    EXPECT_EQ(skipped.system->system().time(), before);
    skipped.LookBack();
    watched.Frames(1);
    skipped.Frames(1);
    EXPECT_EQ(skipped.system->framesMissed(), 0);
    ExpectSameParticles(watched.system->system(), skipped.system->system());
}

TEST(ParticleSkip, ALongAbsenceRestartsWithOneLifetimeReplayed) {
    Stage watched;
    Stage skipped;
    skipped.LookAway();
    watched.Frames(900);  // 15 s
    skipped.Frames(900);
    EXPECT_EQ(skipped.system->particleCount(), 0u) << "never advanced while away";

    skipped.LookBack();
    watched.Frames(1);
    skipped.Frames(1);
    const ParticleSystem& s = skipped.system->system();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LE(s.time(), 2.f + 3 * kFrame);
    // About as many particles as the one that ran all along, none older than a lifetime.
    const auto count = static_cast<float>(watched.system->particleCount());
    EXPECT_NEAR(static_cast<float>(s.particleCount()), count, 0.25f * count);
    for (const Particle& p : s.particles()) {
        EXPECT_LT(p.age, p.lifetime);
    }
}

TEST(ParticleSkip, NearOrInViewOrABurstKeepsRunning) {
    Stage behind;  // just behind the camera: near
    behind.camera->LookAt(Vec3(0.f, 0.f, -10.f));
    Stage far;  // far but inside the view volume
    far.system->transform().SetPosition(Vec3(0.f, 0.f, 300.f));
    Stage burst;  // away, but not looping
    burst.system->main().looping = false;
    burst.LookAway();
    for (Stage* s : {&behind, &far, &burst}) {
        s->Frames(10);
        EXPECT_EQ(s->system->framesMissed(), 0);
        EXPECT_FLOAT_EQ(s->system->system().time(), 10 * kFrame);
    }
}

}  // namespace
}  // namespace engine
