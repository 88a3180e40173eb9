/*
 * Drives an engine world frame by frame and checks which virtual camera the brain picks, how it
 * blends between poses, how a camera follows and aims at targets, and how noise shifts the result.
 * The fixture holds the world, the brain and a log of activations. Tests change priorities,
 * targets or gains, run frames, and then read the brain's pose and that log. Picks and poses are
 * updated inside a frame, so a change shows up after the next Run. The noise function at the end
 * is tested alone, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/camera_noise.h"
#include "engine/vcam/virtual_camera.h"

namespace engine {
namespace {

// Ten frames make one second, so a one-second blend advances by 0.1 per frame.
constexpr float kDt = 0.1f;

// Members are destroyed in reverse order: watch goes before the list its callback appends to, and
// both go before world.
struct Cameras : ::testing::Test {
    World world;
    CameraBrain* brain = nullptr;
    std::vector<std::string> activations;
    Subscription watch;

    void SetUp() override {
        brain = &world.CreateObject("Main Camera").AddComponent<CameraBrain>();
        // from is null when there is no outgoing camera, which is logged as "none", for example
        // "B<-none".
        watch = brain->onCameraActivated.Subscribe([this](VirtualCamera& to, VirtualCamera* from) {
            activations.push_back(to.object().name() + "<-" + (from ? from->object().name() : "none"));
        });
    }
    // The order of calls matters: among cameras of equal priority, the one made later wins.
    VirtualCamera& Cam(const std::string& name, Vec3 position, int priority) {
        Object& o = world.CreateObject(name);
        o.transform().SetPosition(position);
        auto& cam = o.AddComponent<VirtualCamera>();
        cam.SetPriority(priority);
        return cam;
    }
    void Run(int frames, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            world.RunFrame(dt);
        }
    }
    std::string Live() const { return brain->liveCamera() ? brain->liveCamera()->object().name() : "none"; }
    Vec3 Shown() const { return brain->transform().position(); }
};

TEST_F(Cameras, HighestPriorityIsLiveAndTiesGoToTheMostRecentlyActivated) {
    // With a zero duration a switch is a cut, so Shown() equals the new camera's position after a
    // single frame.
    brain->defaultBlend.duration = 0.f;
    VirtualCamera& a = Cam("A", Vec3(0.f), 10);
    VirtualCamera& b = Cam("B", Vec3(10.f, 0.f, 0.f), 10);
    Cam("C", Vec3(20.f, 0.f, 0.f), 5);
    Run(1);
    EXPECT_EQ(Live(), "B") << "enabled after A at the same priority";
    EXPECT_EQ(Shown(), Vec3(10.f, 0.f, 0.f));

    a.Prioritize();
    Run(1);
    EXPECT_EQ(Live(), "A");
    a.SetPriority(0);
    Run(1);
    EXPECT_EQ(Live(), "B");
    // With B out, C wins at priority 5, because A was lowered to 0 above.
    b.SetEnabled(false);
    Run(1);
    EXPECT_EQ(Live(), "C");
    b.SetEnabled(true);
    Run(1);
    EXPECT_EQ(Live(), "B");
    a.SetPriority(10);  // a new priority counts as the latest activation
    Run(1);
    EXPECT_EQ(Live(), "A");
    a.SetPriority(10);  // unchanged: no new activation
    b.Prioritize();
    Run(1);
    EXPECT_EQ(Live(), "B");
    b.object().SetActive(false);
    a.object().SetActive(false);
    Run(1);
    EXPECT_EQ(Live(), "C") << "cameras on inactive objects are never live";
    // B's object is still inactive, so A at priority 10 takes over from C and logs "A<-C".
    a.object().SetActive(true);
    Run(1);
    world.Destroy(a.object());
    Run(1);
    EXPECT_EQ(Live(), "C");
    EXPECT_EQ(Shown(), Vec3(20.f, 0.f, 0.f));
    // Ten frames ran and each one switched cameras once, so the log also proves that there were no
    // extra activations.
    EXPECT_EQ(activations, (std::vector<std::string>{"B<-none", "A<-B", "B<-A", "C<-B", "B<-C", "A<-B",
                                                     "B<-A", "C<-B", "A<-C", "C<-none"}))
        << "the live camera destroyed: nothing to come from";
}

TEST_F(Cameras, BlendProgressesOverTheDefaultBlendFromTheOutgoingPose) {
    brain->defaultBlend = {Ease::Linear, 1.f};
    VirtualCamera& a = Cam("A", Vec3(0.f), 10);
    VirtualCamera& b = Cam("B", Vec3(10.f, 0.f, 0.f), 0);
    a.lens.fieldOfView = 40.f;
    b.lens.fieldOfView = 80.f;
    Run(1);
    EXPECT_FALSE(brain->isBlending()) << "the first camera is cut to";
    EXPECT_EQ(Shown(), Vec3(0.f));

    b.SetPriority(20);
    // The frame that starts a blend shows progress 0. Five more frames are therefore needed to
    // reach 0.5.
    Run(1);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->blendProgress(), 0.f);
    Run(5);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(Shown().x, 5.f, 1e-3f);
    // The lens is blended along with the position: halfway between 40 and 80 is 60.
    EXPECT_NEAR(brain->state().lens.fieldOfView, 60.f, 1e-3f);
    // Both ends of a running blend count as live, not just the incoming camera.
    EXPECT_TRUE(brain->IsLive(a));
    EXPECT_TRUE(brain->IsLive(b));

    // The outgoing camera keeps moving during the blend.
    a.transform().SetPosition(Vec3(-10.f, 0.f, 0.f));
    // Progress is now 0.6, so x is 0.6 * 10 - 0.4 * 10 = 2. A start pose frozen at 0 would give 6.
    Run(1);
    EXPECT_NEAR(Shown().x, 0.6f * 10.f + 0.4f * -10.f, 1e-3f);

    // Interrupted: the new blend starts from the pose on screen, frozen.
    const Vec3 onScreen = Shown();
    a.SetPriority(30);
    Run(1);
    EXPECT_NEAR(Shown().x, onScreen.x, 1e-4f);
    // Halfway from the frozen x of 2 to A at -10 gives -4. B no longer takes part in the mix.
    Run(5);
    EXPECT_NEAR(Shown().x, 0.5f * onScreen.x + 0.5f * -10.f, 1e-3f);
    Run(5);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(brain->blendProgress(), 1.f);
    EXPECT_NEAR(Shown().x, -10.f, 1e-4f);
    EXPECT_FALSE(brain->IsLive(b));
    EXPECT_EQ(activations, (std::vector<std::string>{"A<-none", "B<-A", "A<-B"}));
}

TEST_F(Cameras, BlendsAreEasedFollowScaledTimeAndAZeroDurationCuts) {
    brain->defaultBlend = {Ease::InOutSine, 1.f};
    Cam("A", Vec3(0.f), 10);
    VirtualCamera& b = Cam("B", Vec3(0.f, 0.f, 8.f), 0);
    Run(1);
    b.SetPriority(20);
    // Progress over the three frames is 0, 0.1 and 0.2. blendWeight() is that progress after
    // easing.
    Run(3);
    EXPECT_NEAR(brain->blendWeight(), EaseValue(Ease::InOutSine, 0.2f), 1e-4f);
    EXPECT_NEAR(Shown().z, 8.f * EaseValue(Ease::InOutSine, 0.2f), 1e-3f);

    world.time().timeScale = 0.f;
    Run(3);
    EXPECT_NEAR(brain->blendProgress(), 0.2f, 1e-4f) << "a paused game freezes the blend";
    // Unscaled time still passes at time scale 0, so three frames add 0.3 to the 0.2 already
    // reached.
    brain->ignoreTimeScale = true;
    Run(3);
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-4f);

    // The blend to B is only half done here. The cut to C ends it at once instead of mixing it in.
    brain->defaultBlend.duration = 0.f;
    VirtualCamera& c = Cam("C", Vec3(0.f, 5.f, 0.f), 50);
    Run(1);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(Shown(), Vec3(0.f, 5.f, 0.f));
    EXPECT_EQ(brain->liveCamera(), &c);
}

TEST_F(Cameras, FollowAndLookAtWithDampingAndTargetsClearedLeaveTheCameraInPlace) {
    brain->defaultBlend.duration = 0.f;
    Object& car = world.CreateObject("car");
    car.transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    VirtualCamera& cam = Cam("chase", Vec3(0.f), 10);
    cam.SetFollow(&car);
    cam.SetLookAt(&car);
    cam.followOffset = Vec3(0.f, 2.f, -5.f);
    Run(1);
    // The car at (0, 0, 10) plus the offset (0, 2, -5) gives (0, 2, 5).
    EXPECT_EQ(cam.transform().position(), Vec3(0.f, 2.f, 5.f)) << "the first update snaps to the target";
    const Vec3 forward = cam.transform().forward();
    // The car lies at (0, -2, 5) from the camera. A dot product of 1 between unit vectors means
    // that they point the same way.
    EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(0.f, -2.f, 5.f))), 1.f, 1e-5f);
    EXPECT_EQ(Shown(), cam.transform().position());

    cam.followDamping = Vec3(1.f);
    car.transform().SetPosition(Vec3(4.f, 0.f, 10.f));
    Run(1);
    const float moved = cam.transform().position().x;
    // 4.60517 is -ln(0.01): a damping of 1 leaves 1% of the gap after one second. One 0.1 s frame
    // closes about 36.9% of it, moving x by 1.476.
    EXPECT_NEAR(moved, 4.f * (1.f - std::exp(-4.60517f * 0.1f)), 1e-3f);
    Run(9);
    EXPECT_NEAR(cam.transform().position().x, 4.f * 0.99f, 1e-2f) << "damping: 99% of the gap in that time";

    cam.followDamping = Vec3(0.f);
    cam.followSpace = FollowSpace::TargetYaw;
    // Yaw 90 turns the offset (0, 2, -5) into (-5, 2, 0), and the pitch of 20 is ignored. From the
    // car at (4, 0, 10) that puts the camera at (-1, 2, 10).
    car.transform().SetRotation(FromEuler(20.f, 90.f, 0.f));  // nose down and turned right
    Run(1);
    const Vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 4.f - 5.f, 1e-4f) << "behind the car's heading, level";
    EXPECT_NEAR(p.y, 2.f, 1e-4f);
    EXPECT_NEAR(p.z, 10.f, 1e-4f);

    cam.SetFollow(nullptr);
    cam.SetLookAt(nullptr);
    // The car moves after both targets are cleared, so a leftover link would drag the camera away
    // from p.
    car.transform().SetPosition(Vec3(50.f, 0.f, 0.f));
    Run(3);
    EXPECT_EQ(cam.transform().position(), p);
    EXPECT_EQ(Shown(), p);
}

TEST_F(Cameras, NoiseOffsetsScaleWithTheAmplitudeGainAndVanishAtZero) {
    brain->defaultBlend.duration = 0.f;
    VirtualCamera& calm = Cam("calm", Vec3(1.f, 2.f, 3.f), 10);
    VirtualCamera& shaky = Cam("shaky", Vec3(1.f, 2.f, 3.f), 0);
    auto& still = calm.object().AddComponent<CameraNoise>();
    auto& shake = shaky.object().AddComponent<CameraNoise>();
    still.profile = shake.profile = NoiseProfile::Shake();
    still.amplitudeGain = 0.f;
    shake.amplitudeGain = 1.f;
    Run(7);
    // Noise goes into the camera's state and not into its transform, so the difference between the
    // two is the pure offset.
    EXPECT_EQ(calm.state().position, calm.transform().position()) << "gain 0: no offset at all";
    EXPECT_EQ(calm.state().rotation, calm.transform().rotation());
    EXPECT_EQ(Shown(), Vec3(1.f, 2.f, 3.f));
    const Vec3 offset1 = shaky.state().position - shaky.transform().position();
    EXPECT_GT(glm::length(offset1), 1e-4f);

    // Same noise time, twice the gain: twice the offset.
    still.amplitudeGain = 2.f;
    still.profile = shake.profile;
    // The clock runs even at gain 0. Without equal clocks the two offsets could not be compared.
    ASSERT_DOUBLE_EQ(still.noiseTime(), shake.noiseTime());
    Run(1);
    const Vec3 o1 = shaky.state().position - shaky.transform().position();
    const Vec3 o2 = calm.state().position - calm.transform().position();
    EXPECT_NEAR(o2.x, 2.f * o1.x, 1e-5f);
    EXPECT_NEAR(o2.y, 2.f * o1.y, 1e-5f);
    // Angles about several axes do not add up exactly, hence a looser tolerance than for the
    // positions.
    EXPECT_NEAR(AngleBetween(calm.state().rotation, calm.transform().rotation()),
                2.f * AngleBetween(shaky.state().rotation, shaky.transform().rotation()), 1e-3f);
    EXPECT_NE(Shown(), Vec3(1.f, 2.f, 3.f)) << "the live camera's noise reaches the screen";

    // The frequency gain runs the noise clock faster.
    const double before = shake.noiseTime();
    shake.frequencyGain = 3.f;
    Run(1);
    // One 0.1 s frame at a frequency gain of 3 advances the clock by 0.3.
    EXPECT_NEAR(shake.noiseTime() - before, 0.3, 1e-6);
}

TEST(SmoothNoise, StaysInRangeIsZeroOnIntegersAndIsContinuous) {
    float previous = SmoothNoise(0.0, 7);
    float lo = 0.f;
    float hi = 0.f;
    // Steps of 0.001 cover 0 to 20, so joins at the integers are crossed too. A jump there would
    // break the limit of 0.02 per step.
    for (int i = 1; i <= 20000; ++i) {
        const double x = i * 0.001;
        const float v = SmoothNoise(x, 7);
        ASSERT_LE(std::abs(v - previous), 0.02f) << "at " << x;
        previous = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -1.f);
    EXPECT_LE(hi, 1.f);
    // Rules out noise that is flat or nearly so, which would pass the range and continuity checks.
    EXPECT_LT(lo, -0.2f);
    EXPECT_GT(hi, 0.2f);
    EXPECT_EQ(SmoothNoise(3.0, 7), 0.f);
    // Seeds are compared between integers, since on an integer the noise is zero.
    EXPECT_NE(SmoothNoise(3.5, 7), SmoothNoise(3.5, 8)) << "seeds differ";
    const NoiseProfile p = NoiseProfile::Shake();
    const NoiseSample a = p.Sample(1.234);
    const NoiseSample b = p.Sample(1.234);
    EXPECT_EQ(a.position, b.position);
    EXPECT_NE(a.position.x, a.position.y) << "channels do not move in step";
    EXPECT_TRUE(NoiseProfile().empty());
}

}  // namespace
}  // namespace engine
