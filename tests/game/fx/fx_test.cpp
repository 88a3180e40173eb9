/*
 * Checks the visual and haptic effects: screen fades, throttled vibration, camera shake, the
 * launch curtain, particle recolouring and the random choice of a material. Tests that need the
 * application build on FxTest, which launches it and creates an FXManager under a canvas;
 * ShakeTest adds a camera brain and two virtual cameras. The last two tests need only a bare
 * world. Time moves only when a test steps frames, so durations are checked as frame counts at 60
 * frames per second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_builders.h"
#include "engine/canvas/ui_image.h"
#include "engine/platform/platform.h"
#include "engine/render/material.h"
#include "engine/render/particle_system_component.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/virtual_camera.h"
#include "game/fx/fx_color_changer.h"
#include "game/fx/fx_manager.h"
#include "game/fx/launch_game_fade.h"
#include "game/fx/random_material_selector.h"
#include "game/fx/screen_shake_helper.h"
#include "game/game_manager.h"
#include "tests/app/app_fixture.h"

namespace Zorvan::test {
namespace {

using Helpers::ScreenShakeHelper;
using Helpers::ShakePreset;

struct FxTest : AppFixture {
    engine::RectTransform* canvas = nullptr;
    FXManager* fx = nullptr;
    engine::UiImage* curtain = nullptr;

    FxTest() {
        // Set ahead of Launch(); the fade tests below count on this half second, which is 30
        // frames.
        config->ui.fadeTransitionDuration = 0.5f;
        Launch();
        Frames(3);
        canvas = &engine::RequireRectTransform(engine::CreateCanvas(*world, "UI").object());
        // The builder wires the manager to its curtain and keeps pointers to both for the tests.
        // Colour 0 is fully transparent and colour 1 is the opaque one the screen ends on when
        // covered.
        engine::Template t{
            "FX", [this](engine::Object& root) {
                engine::RectTransform& rt = engine::RequireRectTransform(root);
                curtain = &engine::CreateImage(rt, "Curtain");
                fx = &root.AddComponent<FXManager>();
                fx->m_fadeImg = curtain;
                fx->m_fadeColors = {engine::Color(0.f, 0.f, 0.f, 0.f), engine::Color(0.1f, 0.1f, 0.3f, 1.f)};
            }};
        world->Instantiate(t, &canvas->object());
    }
    // Rounds up to whole frames and adds one, so that something lasting exactly this long has
    // finished. Taking off 1e-3 stops float error from adding a further frame: 0.5 s gives 29.999,
    // rounded up to 30, and 31 frames are run.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds * 60.f - 1e-3f)) + 1); }
    // Counts light impacts since the start of the test, so callers compare it with an earlier
    // reading or expect a running total.
    int pulses() { return platform().haptics.pulseCount(engine::HapticType::LightImpact); }
};

TEST_F(FxTest, FadeNotificationsAreOneShot) {
    EXPECT_FALSE(curtain->object().activeSelf());
    EXPECT_EQ(FXManager::Instance(), fx);
    int covered = 0;
    int uncovered = 0;
    // These lists are static and outlive the test, while the lambdas refer to its locals. Both
    // handlers are used up by the fades below, before the locals go out of scope.
    FXManager::onFadeInFinishedAction += [&] { ++covered; };
    FXManager::onFadeOutFinishedAction += [&] { ++uncovered; };

    // The argument is a delay ahead of the 0.5 s fade, so the end comes after about 0.7 s, or 42
    // frames. The first wait runs 37 frames and the second 7 more, which puts the two checks on
    // either side of it.
    fx->FadeIn(0.2f);
    EXPECT_TRUE(curtain->object().activeSelf());
    Seconds(0.6f);
    EXPECT_EQ(covered, 0) << "the delay comes first";
    Seconds(0.1f);
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(FXManager::onFadeInFinishedAction.empty());
    EXPECT_EQ(curtain->color(), fx->m_fadeColors[1]);

    fx->FadeOut();
    Seconds(0.5f);
    EXPECT_EQ(uncovered, 1);
    EXPECT_FALSE(curtain->object().activeSelf());

    // Nobody registered: the list stays empty and the screen ends covered.
    fx->FadeIn();
    Seconds(0.5f);
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(curtain->object().activeSelf());
    EXPECT_EQ(curtain->color(), fx->m_fadeColors[1]);
}

TEST_F(FxTest, AFadeRegisteredFromInsideTheNotificationWaitsForTheNextFade) {
    int runs = 0;
    // The handler adds another one while the list is being run. A total of 1 after the first fade
    // shows that the new handler did not run in the same pass; 11 after the second shows that it
    // was kept, and that the outer one did not run again, which would have given 12.
    FXManager::onFadeInFinishedAction += [&] {
        ++runs;
        FXManager::onFadeInFinishedAction += [&] { runs += 10; };
    };
    fx->FadeIn();
    Seconds(0.5f);
    EXPECT_EQ(runs, 1);
    fx->FadeIn();
    Seconds(0.5f);
    EXPECT_EQ(runs, 11);
}

TEST_F(FxTest, ASecondManagerRemovesItself) {
    auto& second = world->CreateObject("FX2").AddComponent<FXManager>();
    // Already true when AddComponent returns: the duplicate marks its whole object for destruction
    // without waiting for a frame, and the first manager stays registered.
    EXPECT_TRUE(second.object().destroying());
    Frames(1);
    EXPECT_EQ(FXManager::Instance(), fx);
}

TEST_F(FxTest, ContinuousVibrationIsThrottled) {
    // A tick of 0.26 s is 15.6 frames, so ticks end at 15.6, 31.2 and 46.8 frames and the pulses
    // land on calls 16, 32 and 47. The third shows that the remainder is carried over: counting
    // from zero after each pulse would give 48. The fourth tick, at 62.4, lies beyond the 60
    // calls.
    config->application.vibrationOnUpdateTick = 0.26f;
    config->application.vibrationOnUpdateResetTimer = 1.f;
    const auto callEachFrame = [&](int frames) {
        std::vector<int> pulsedOn;
        for (int i = 1; i <= frames; ++i) {
            // A call that pulses is recognised by the rise in the count, and its 1-based number is
            // recorded.
            const int before = pulses();
            fx->LaunchVibrationOnFrame(engine::HapticType::LightImpact);
            if (pulses() > before) {
                pulsedOn.push_back(i);
            }
            Frames(1);
        }
        return pulsedOn;
    };
    // The first pulse once a tick of frames has gone by, then one per tick.
    EXPECT_EQ(callEachFrame(60), (std::vector<int>{16, 32, 47}));
    // After a pause longer than the reset time the next call pulses at once.
    Seconds(1.2f);
    EXPECT_EQ(callEachFrame(1), std::vector<int>{1});

    // The pause is again longer than the reset time, so with vibration enabled the first call
    // would pulse at once. The total of 4 is the three pulses and the one after the pause; the
    // direct launch adds none either.
    datas->SetIsVibrationActive(false);
    Seconds(1.2f);
    EXPECT_TRUE(callEachFrame(60).empty());
    fx->LaunchVibration(engine::HapticType::LightImpact);
    EXPECT_EQ(pulses(), 4);
}

// Puts the shake helper on the same object as the camera brain and starts with the first camera
// live, since its priority of 10 beats 0.
struct ShakeTest : FxTest {
    ScreenShakeHelper* shake = nullptr;
    engine::VirtualCamera* first = nullptr;
    engine::VirtualCamera* second = nullptr;

    ShakeTest() {
        engine::Object& camera = world->CreateObject("MainCamera");
        auto& brain = camera.AddComponent<engine::CameraBrain>();
        // Without a blend the switch is a cut, so one frame is enough for a camera of higher
        // priority to become the live one.
        brain.defaultBlend.duration = 0.f;
        shake = &camera.AddComponent<ScreenShakeHelper>();
        fx->m_screenShakeHelper = shake;
        first = &world->CreateObject("FirstCam").AddComponent<engine::VirtualCamera>();
        first->SetPriority(10);
        second = &world->CreateObject("SecondCam").AddComponent<engine::VirtualCamera>();
        second->SetPriority(0);
        Frames(1);
    }
    // Dereferences the component without a check, so call it only for a camera that has been live;
    // that is when the helper gives it a noise stage.
    engine::CameraNoise& noise(engine::VirtualCamera& cam) {
        return *cam.GetComponent<engine::CameraNoise>();
    }
};

TEST_F(ShakeTest, LiveCamerasGetAStillNoiseStage) {
    ASSERT_EQ(shake->CurrentMultiChannelPerlin(), first->GetComponent<engine::CameraNoise>());
    EXPECT_EQ(noise(*first).amplitudeGain, 0.f);
    EXPECT_EQ(noise(*first).frequencyGain, 1.f);
    EXPECT_EQ(shake->cameraSetupList().size(), 1u);
    // The list holds one entry before and after, so its size alone cannot show the exchange; the
    // owner of the entry is compared as well.
    world->Destroy(first->object());
    Frames(2);
    EXPECT_EQ(shake->cameraSetupList().size(), 1u)
        << "the destroyed camera's entry went, the new live one came";
    EXPECT_EQ(shake->cameraSetupList().front().gameObject.get(), &second->object());
}

TEST_F(ShakeTest, AWeakerShakeNeverCutsAStrongerOne) {
    fx->ShakeScreen(ShakePreset::Hard);  // decaying from 3 over 0.5 s
    Frames(6);
    const float strong = noise(*first).amplitudeGain;
    ASSERT_GT(strong, 1.f);
    EXPECT_EQ(noise(*first).frequencyGain, 3.f);
    // Subtle asks for a constant 1, below the current amplitude. Had it been accepted, the next
    // frame would read exactly 1 instead of a value between 1 and the earlier reading.
    shake->Shake(ShakePreset::Subtle);
    Frames(1);
    EXPECT_LT(noise(*first).amplitudeGain, strong) << "ignored: the decay goes on";
    EXPECT_GT(noise(*first).amplitudeGain, 1.f);

    // Runs the decay down until Subtle is no longer the weaker shake and can take over.
    while (noise(*first).amplitudeGain > 1.f) {
        Frames(1);
    }
    shake->Shake(ShakePreset::Subtle);  // constant 1 at frequency 3 for 0.2 s
    // Three frames of the old decay would have taken the amplitude below 1, so exactly 1 means
    // that only the new shake is writing it.
    Frames(3);
    EXPECT_EQ(noise(*first).amplitudeGain, 1.f) << "the rest of the decay was stopped";
    Seconds(0.2f);
    EXPECT_EQ(noise(*first).amplitudeGain, 0.f);
    EXPECT_EQ(noise(*first).frequencyGain, 1.f);
    EXPECT_FALSE(shake->isShaking());
}

TEST_F(ShakeTest, CancelEndsADecayingShakeForGood) {
    shake->Shake(ShakePreset::Explosion);
    Frames(10);
    ASSERT_GT(noise(*first).amplitudeGain, 0.f);
    shake->CancelShake();
    EXPECT_FALSE(shake->isShaking()) << "the decay is gone, not paused";
    // The assertion above showed the shake still running; a decay that survived the cancel would
    // write a non-zero amplitude again during these frames.
    Frames(10);
    EXPECT_EQ(noise(*first).amplitudeGain, 0.f);
    EXPECT_EQ(noise(*first).frequencyGain, 1.f);
    shake->Shake(ShakePreset::Light);
    EXPECT_TRUE(shake->isShaking()) << "and a new shake is not blocked by it";
}

TEST_F(ShakeTest, AShakeMovesToTheCameraThatGoesLive) {
    // Amplitude 2 for 1 s at frequency 1.5.
    shake->Shake(2.f, 1.f, 1.5f);
    Frames(2);
    EXPECT_EQ(noise(*first).amplitudeGain, 2.f);
    second->SetPriority(20);
    Frames(1);
    ASSERT_EQ(shake->CurrentMultiChannelPerlin(), second->GetComponent<engine::CameraNoise>());
    EXPECT_EQ(noise(*second).amplitudeGain, 2.f);
    EXPECT_EQ(noise(*second).frequencyGain, 1.5f);
    EXPECT_EQ(noise(*first).amplitudeGain, 0.f) << "the old camera is stilled";
    Seconds(1.f);
    EXPECT_EQ(noise(*second).amplitudeGain, 0.f);
    EXPECT_EQ(noise(*second).frequencyGain, 1.f);
}

TEST_F(FxTest, LaunchFadeUncoversTheScreenOnceALevelHasLoaded) {
    engine::Template t{"LaunchCurtain", [](engine::Object& root) {
                           auto& image = root.AddComponent<engine::UiImage>();
                           // The template's alpha of 0.3 differs from the 1 expected below, so it
                           // must be the fade component that covers the screen.
                           image.SetColor(engine::Color(0.f, 0.f, 0.f, 0.3f));
                           root.AddComponent<LaunchGameFade>().m_img = &image;
                       }};
    auto& image = *world->Instantiate(t, &canvas->object()).GetComponent<engine::UiImage>();
    EXPECT_EQ(image.color().a, 1.f) << "covered from creation";

    GameManager::onLevelLoaded.Invoke();
    // The curtain holds for about 9 frames and then fades over 30. Frame 24 is therefore halfway
    // and frame 40 is past the end. One frame changes alpha by about 0.033, so the tolerance of
    // 0.02 catches a fade that is a whole frame off.
    Frames(9);  // 0.15 s
    EXPECT_EQ(image.color().a, 1.f);
    Frames(15);  // halfway through the linear fade
    EXPECT_NEAR(image.color().a, 0.5f, 0.02f);
    Frames(16);
    EXPECT_EQ(image.color().a, 0.f);
    EXPECT_FALSE(image.object().activeSelf());
}

TEST(FxColorChanger, ShiftHueKeepsShadesAndAlphas) {
    engine::World world;
    engine::Object& sparks = world.CreateObject("Sparks");
    // Kept inactive until playOnEnable is cleared, so that activation does not start the system;
    // the isPlaying check after the out-of-range call needs it stopped.
    sparks.SetActive(false);
    auto& ps = sparks.AddComponent<engine::ParticleSystemComponent>();
    ps.playOnEnable = false;
    sparks.SetActive(true);
    ps.main().startColor = {1.f, 0.f, 0.f, 0.5f};
    ps.colorOverLifetime().color =
        engine::Gradient({{{0.5f, 0.25f, 0.25f}, 0.f}, {{1.f, 1.f, 1.f}, 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    auto& changer = world.CreateObject("Changer").AddComponent<FXColorChanger>();
    changer.m_fxList.emplace_back(&ps);

    // Only the hue of the argument is used. Pure red becomes pure blue at full brightness, not
    // 0.6, and (0.5, 0.25, 0.25) becomes (0.25, 0.25, 0.5), with the same largest and smallest
    // channel.
    changer.ShiftHue(engine::Color(0.f, 0.f, 0.6f));
    const glm::vec4 start = ps.main().startColor;
    EXPECT_NEAR(start.x, 0.f, 1e-5f);
    EXPECT_NEAR(start.z, 1.f, 1e-5f);
    EXPECT_EQ(start.w, 0.5f);
    const auto& keys = ps.colorOverLifetime().color.colorKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NEAR(keys[0].color.x, 0.25f, 1e-5f);
    EXPECT_NEAR(keys[0].color.y, 0.25f, 1e-5f);
    EXPECT_NEAR(keys[0].color.z, 0.5f, 1e-5f);
    EXPECT_EQ(keys[1].color, glm::vec3(1.f)) << "a grey has no hue to change";
    EXPECT_EQ(ps.colorOverLifetime().color.alphaKeys().size(), 2u);

    // Unlike the hue shift this replaces red, green and blue outright, yet the start alpha stays
    // 0.5 although the argument carries 1.
    changer.ChangeColor(engine::Color(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(ps.main().startColor, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    changer.Play(3);  // out of range: ignored
    EXPECT_FALSE(ps.isPlaying());
    changer.Play(0);
    EXPECT_TRUE(ps.isPlaying());
}

TEST(RandomMaterialSelectorTest, NeverPicksTheFirstMaterial) {
    engine::World world;
    auto shader = std::make_shared<const engine::Shader>();
    engine::Object& o = world.CreateObject("Confetti");
    // Inactive while the list is filled, so the first activation already sees all three materials.
    o.SetActive(false);
    auto& ps = o.AddComponent<engine::ParticleSystemComponent>();
    auto& selector = o.AddComponent<RandomMaterialSelector>();
    for (int i = 0; i < 3; ++i) {
        selector.materials.push_back(std::make_shared<const engine::Material>(shader));
    }
    std::set<const engine::Material*> picked;
    // A new material is picked on activation, hence the toggling. If both candidates are equally
    // likely, the chance that 40 rounds miss one of them is about 2 in 10^12.
    for (int i = 0; i < 40; ++i) {
        o.SetActive(true);
        picked.insert(ps.material.get());
        o.SetActive(false);
    }
    EXPECT_EQ(picked,
              (std::set<const engine::Material*>{selector.materials[1].get(), selector.materials[2].get()}));
}

}  // namespace
}  // namespace Zorvan::test
