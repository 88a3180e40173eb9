// Camera and screen fitting: the resizers' arithmetic, the main camera's skybox offsets,
// depth flags and post-processing switch, the outline effect and the 3D interface fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "engine/render/material.h"
#include "engine/render/null_device.h"
#include "engine/render/post_process.h"
#include "engine/render/render_settings_service.h"
#include "engine/render/render_system.h"
#include "engine/vcam/virtual_camera.h"
#include "game/camera/camera_resizers.h"
#include "game/camera/outline_effect.h"
#include "game/camera/ui3d_resizer.h"
#include "game/camera/zorvan_camera.h"
#include "game/level/theme_manager.h"
#include "tests/app/app_fixture.h"

namespace Zorvan {
namespace {

constexpr float kFrame = 1.f / 60.f;
using engine::IVec2;
using engine::ViewportRect;
using Mode = Camera3DResizer::ResizeMode;

struct CameraWorld {
    // Members are destroyed in reverse order, so the device, declared first, outlives the world
    // whose render system it is attached to. The render reference likewise has to come after the
    // world it is taken from.
    engine::NullDevice device;
    engine::World world;
    engine::RenderSystem& render = world.Get<engine::RenderSystem>();
    engine::CameraComponent* camera = nullptr;

    CameraWorld() {
        render.AttachDevice(device);
        engine::Object& o = world.CreateObject("Main Camera");
        o.SetTag(engine::CameraComponent::kMainCameraTag);
        camera = &o.AddComponent<engine::CameraComponent>();
    }
    // Steps a fixed 1/60 s per frame, so game time follows from the count: 30 frames are half a
    // second.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.RunFrame(kFrame);
        }
    }
};

void ExpectViewport(const ViewportRect& actual, const ViewportRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

// One row of the fitting table. The largest mode applies when the screen is wider than the target
// aspect, the narrow mode when it is narrower, and neither when they are equal.
struct FitCase {
    const char* name;
    IVec2 screen;
    Mode largest;
    Mode narrow;
    float fieldOfView;
    ViewportRect viewport;
};

class Camera3DFit : public ::testing::TestWithParam<FitCase> {};

// Zoom scales the field of view by target aspect over screen aspect: on the tablet, 60 x 0.5625 /
// 0.75 = 45. Crop keeps 60 degrees and shrinks the viewport instead: 0.5625 / 0.75 = 0.75 of the
// width, centred by an offset of (1 - 0.75) / 2 = 0.125. On a screen narrower than the target, it
// is the height that shrinks.
TEST_P(Camera3DFit, FitsTheFieldOfViewOrTheViewportToTheScreen) {
    const FitCase& c = GetParam();
    CameraWorld w;
    auto& fit = w.camera->object().AddComponent<Camera3DResizer>();
    fit.camera = w.camera;
    fit.largestResizeMode = c.largest;
    fit.narrowResizeMode = c.narrow;
    // No case expects this rectangle, so the resizer has to write the viewport even when it zooms
    // or leaves the view alone.
    w.camera->rect = {0.3f, 0.3f, 0.1f, 0.1f};  // whatever came before
    w.render.SetScreenSize(c.screen);
    w.Frames();
    EXPECT_NEAR(w.camera->fieldOfView, c.fieldOfView, 1e-3f);
    ExpectViewport(w.camera->rect, c.viewport);
    EXPECT_EQ(fit.ScreenWidth(), c.screen.x);
    EXPECT_EQ(fit.ScreenHeight(), c.screen.y);
}

// Target 60 degrees at 9 : 16.
INSTANTIATE_TEST_SUITE_P(
    Resizers, Camera3DFit,
    ::testing::Values(
        // 60 x (9/16) / (9/19.5)
        FitCase{"TallPhoneZoom", {900, 1950}, Mode::None, Mode::Zoom, 73.125f, {0, 0, 1, 1}},
        FitCase{"TallPhoneCrop",
                {900, 1950},
                Mode::None,
                Mode::Crop,
                60.f,
                {0, (1 - 16 / 19.5f) / 2, 1, 16 / 19.5f}},
        FitCase{"TabletCrop", {1536, 2048}, Mode::Crop, Mode::None, 60.f, {0.125f, 0, 0.75f, 1}},
        FitCase{"TabletZoom", {1536, 2048}, Mode::Zoom, Mode::Zoom, 45.f, {0, 0, 1, 1}},
        FitCase{"TabletNone", {1536, 2048}, Mode::None, Mode::Crop, 60.f, {0, 0, 1, 1}},
        FitCase{"EqualAspect", {1080, 1920}, Mode::Crop, Mode::Zoom, 60.f, {0, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resizers, TheOtherVariantsScaleTheirValueTheSameWay) {
    CameraWorld w;
    w.camera->projection = engine::Projection::Orthographic;
    auto& ortho = w.camera->object().AddComponent<Camera2DResizer>();
    ortho.camera = w.camera;
    ortho.narrowResizeMode = Camera2DResizer::ResizeMode::Zoom;
    engine::Object& shot = w.world.CreateObject("Shot");
    auto& vcam = shot.AddComponent<engine::VirtualCamera>();
    // 1242 : 2208 reduces to 9 : 16, which is why the expected angle equals the tall phone's
    // 73.125.
    auto& vfov = shot.AddComponent<VCamera3DResizer>();  // 1242 : 2208, narrow Zoom by default
    vfov.camera = &vcam;
    // Both resizers can share one virtual camera because each writes a different lens field.
    auto& vortho = shot.AddComponent<VCamera2DResizer>();  // 16 : 9
    vortho.camera = &vcam;
    vortho.narrowResizeMode = VCamera2DResizer::ResizeMode::Zoom;

    w.render.SetScreenSize({900, 1950});
    w.Frames();
    EXPECT_NEAR(w.camera->orthographicSize, 5.f * (9.f / 16.f) / (9.f / 19.5f), 1e-4f);
    EXPECT_NEAR(vcam.lens.fieldOfView, 73.125f, 1e-3f);
    // A 16 : 9 target on a 9 : 19.5 screen gives a large factor: 5 x 1.778 / 0.4615 is about
    // 19.26.
    EXPECT_NEAR(vcam.lens.orthographicSize, 5.f * (16.f / 9.f) / (9.f / 19.5f), 1e-4f);
}

TEST(Resizers, RefitOnANewTargetValueAScreenChangeOrInAnimationAndRestoreWhenDestroyed) {
    CameraWorld w;
    auto& fit = w.camera->object().AddComponent<Camera3DResizer>();
    fit.camera = w.camera;
    fit.narrowResizeMode = Mode::Zoom;
    w.render.SetScreenSize({1080, 1920});
    w.Frames();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 60.f);

    // Setting a target only marks it as changed; the next frame applies it and clears the mark.
    fit.SetFOV(50.f);
    EXPECT_TRUE(fit.fovChanged());
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 60.f) << "applied on the next frame";
    w.Frames();
    EXPECT_FALSE(fit.fovChanged());
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 50.f) << "the screen did not change, the target did";

    // The resizer writes only when the target or the screen changes, so a value set by something
    // else survives ordinary frames.
    w.camera->fieldOfView = 20.f;  // an animation moved it
    w.Frames();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 20.f) << "no refit without a reason";
    // With this flag the fit is applied although neither target nor screen changed, so the outside
    // value of 20 is overwritten by the target.
    fit.inAnimation = true;
    w.Frames();
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 50.f);
    fit.inAnimation = false;

    w.render.SetScreenSize({900, 1950});
    w.Frames();
    // Both aspects have 9 as their width, so the factor reduces to 19.5 / 16 and the angle becomes
    // 60.9375.
    EXPECT_NEAR(w.camera->fieldOfView, 50.f * 19.5f / 16.f, 1e-3f);

    // A zero height has no usable aspect ratio, so the last good fit stays in place.
    w.render.SetScreenSize({900, 0});
    w.Frames();
    EXPECT_NEAR(w.camera->fieldOfView, 50.f * 19.5f / 16.f, 1e-3f) << "a zero height is skipped";

    w.world.Destroy(fit);
    w.Frames();
    // Destroying the resizer puts back its current target of 50, neither the fitted 60.94 nor the
    // 60 the camera began with.
    EXPECT_FLOAT_EQ(w.camera->fieldOfView, 50.f);
}

// ---- ZorvanCamera -------------------------------------------------------------------

struct SkyboxCamera : ::testing::Test {
    CameraWorld w;
    std::shared_ptr<engine::Material> sky = w.render.CreateMaterial(engine::shader_names::kSkyboxGradient);
    Helpers::ZorvanCamera* zorvan = nullptr;

    SkyboxCamera() {
        // Different tilings for x and y, so that swapping the axes would show in the offsets.
        sky->SetVector("_Tiling", {2.f, 3.f, 0.f, 0.f});
        w.world.Get<engine::RenderSettingsService>().SetSkybox(sky);
        w.render.SetScreenSize({540, 960});
        engine::Object& o = w.camera->object();
        // Enabled after the fields are set, as a template would build it.
        o.SetActive(false);
        zorvan = &o.AddComponent<Helpers::ZorvanCamera>();
        zorvan->m_offsetSkyboxTexture = true;
        o.SetActive(true);
    }
    // Looks the skybox up on each call because the camera and theme changes replace it. A
    // reference kept from before a replacement would not show the new material.
    engine::Material& current() { return *w.world.Get<engine::RenderSettingsService>().skybox(); }
};

TEST_F(SkyboxCamera, TakesItsOwnCopyOfTheSkyboxWithItsTiling) {
    ASSERT_TRUE(zorvan->m_skyboxMaterial);
    // The camera scrolls its material by writing to it, so it needs a copy; otherwise the shared
    // skybox would change for its other users.
    EXPECT_NE(zorvan->m_skyboxMaterial.get(), sky.get());
    EXPECT_EQ(&current(), zorvan->m_skyboxMaterial.get()) << "the copy is what is drawn";
    EXPECT_EQ(zorvan->m_skyboxTextureTiling, engine::Vec2(2.f, 3.f));

    w.camera->transform().SetEulerAngles({0, 40, 0});
    w.Frames();
    EXPECT_NE(current().GetVector("_Offset").x, 0.f);
    EXPECT_EQ(sky->GetVector("_Offset"), engine::Vec4(0.f)) << "the shared skybox is untouched";

    // A theme change puts another skybox in place; the camera follows it with a new copy.
    auto night = w.render.CreateMaterial(engine::shader_names::kSkyboxGradient);
    night->SetVector("_Tiling", {1.f, 1.f, 0.f, 0.f});
    w.world.Get<engine::RenderSettingsService>().SetSkybox(night);
    // The new skybox is put in place before the event fires, and no frame runs before the checks,
    // so the camera must have made its new copy by the time Invoke returns.
    ThemeManager::onSetupTheme.Invoke(ThemeProfile{});
    EXPECT_EQ(zorvan->m_skyboxTextureTiling, engine::Vec2(1.f, 1.f));
    EXPECT_EQ(&current(), zorvan->m_skyboxMaterial.get());
    EXPECT_NE(zorvan->m_skyboxMaterial.get(), night.get());
}

TEST_F(SkyboxCamera, OffsetsFollowYawByHorizontalFieldOfViewAndPitchByVerticalOne) {
    w.Frames();
    EXPECT_EQ(zorvan->XOffset(), 0.f) << "yaw 0";
    EXPECT_EQ(zorvan->YOffset(), 0.f);

    w.camera->transform().SetEulerAngles({350.f, 30.f, 0.f});
    w.Frames();
    const float aspect = 540.f / 960.f;
    // The horizontal angle follows from tangents, not from scaling degrees: tan 30 x 0.5625 is
    // about 0.325, or 18 degrees, so the full angle is about 36. A yaw of 30 with tiling 2 then
    // gives an offset near 60 / 36 = 1.67.
    const float halfHorizontal = std::atan(std::tan(30.f * std::numbers::pi_v<float> / 180.f) * aspect);
    const float horizontalDegrees = halfHorizontal * 2.f * 180.f / std::numbers::pi_v<float>;
    EXPECT_NEAR(zorvan->XOffset(), 30.f * 2.f / horizontalDegrees, 1e-4f);
    // Pitch has to be brought into the signed range first. As -10 degrees it gives 10 x 3 / 60 =
    // 0.5, whereas using 350 directly would give -17.5.
    EXPECT_NEAR(zorvan->YOffset(), -(-10.f * 3.f) / 60.f, 1e-4f) << "a pitch of 350 is -10 degrees";
    EXPECT_EQ(current().GetVector("_Offset"), engine::Vec4(zorvan->XOffset(), zorvan->YOffset(), 0, 0));

    // Turning by one horizontal field of view scrolls one tile width (the tiling).
    w.camera->transform().SetEulerAngles({0.f, horizontalDegrees, 0.f});
    w.Frames();
    EXPECT_NEAR(zorvan->XOffset(), 2.f, 1e-3f);
}

TEST_F(SkyboxCamera, TheWaterfallRunsThePreOffsetWithGameTime) {
    zorvan->m_waterfall = true;
    zorvan->m_waterfallSpeed = 0.5f;
    // Written to the camera's copy, which is the material being drawn. The waterfall drives only
    // y, so this x value has to survive.
    current().SetVector("_PreOffset", {0.25f, 0.f, 0.f, 0.f});
    w.Frames(30);
    const engine::Vec4 pre = current().GetVector("_PreOffset");
    EXPECT_FLOAT_EQ(pre.x, 0.25f);
    EXPECT_NEAR(pre.y, 0.5f * static_cast<float>(w.world.time().time), 1e-5f);
    // 30 frames make 0.5 s, and at a speed of 0.5 that is an offset of 0.25.
    EXPECT_NEAR(pre.y, 0.25f, 1e-3f);
}

TEST(ZorvanCamera, ASkyboxWithoutTilingKeepsTheOffsetsAtZero) {
    CameraWorld w;
    w.world.Get<engine::RenderSettingsService>().SetSkybox(
        w.render.CreateMaterial(engine::shader_names::kUnlit));
    engine::Object& o = w.camera->object();
    o.SetActive(false);
    auto& zorvan = o.AddComponent<Helpers::ZorvanCamera>();
    zorvan.m_offsetSkyboxTexture = true;
    o.SetActive(true);
    o.transform().SetEulerAngles({20.f, 50.f, 0.f});
    w.Frames(2);
    // Offsets are multiplied by the tiling, so a tiling of zero holds them at zero even though the
    // camera is turned on both axes.
    EXPECT_EQ(zorvan.m_skyboxTextureTiling, engine::Vec2(0.f));
    EXPECT_EQ(zorvan.XOffset(), 0.f);
    EXPECT_EQ(zorvan.YOffset(), 0.f);
}

TEST(ZorvanCamera, SetsTheDepthFlagAndLeavesTheOthers) {
    CameraWorld w;
    w.camera->depthTextureMode = engine::DepthTextureMode::DepthNormals;
    // The object is already active, so adding the component is enough to set the flag; no frame
    // has to run.
    auto& zorvan = w.camera->object().AddComponent<Helpers::ZorvanCamera>();
    EXPECT_EQ(w.camera->depthTextureMode,
              engine::DepthTextureMode::Depth | engine::DepthTextureMode::DepthNormals);
    zorvan.m_renderDepth = false;
    zorvan.SetCameraDepth();
    // Only the depth bit is cleared. The normals bit was set by someone else and has to remain.
    EXPECT_EQ(w.camera->depthTextureMode, engine::DepthTextureMode::DepthNormals);
}

struct PostProcessingSwitch : test::AppFixture {};

TEST_F(PostProcessingSwitch, FollowsTheConfigurationAtStart) {
    engine::NullDevice device;
    world->Get<engine::RenderSystem>().AttachDevice(device);
    for (bool enabled : {true, false}) {
        config->application.enablePostProcessing = enabled;
        // Launched once only, so in the second pass the camera has to pick up a setting that
        // changed after the launch.
        if (!ApplicationManager::isInitialized()) {
            Launch();
        }
        engine::Object& o = world->CreateObject("Camera");
        o.AddComponent<engine::CameraComponent>();
        auto& layer = o.AddComponent<engine::PostProcessLayer>();
        auto& volume = world->CreateObject("Volume").AddComponent<engine::PostProcessVolume>();
        // Both start in the opposite state, so each pass proves that the camera really switched
        // them.
        layer.SetEnabled(!enabled);
        volume.SetEnabled(!enabled);
        auto& zorvan = o.AddComponent<Helpers::ZorvanCamera>();
        // These fields are filled after the component is added, so the switch has to happen in the
        // following frame and not on adding.
        zorvan.m_postProcessingLayer = &layer;
        zorvan.m_postProcessingVolume = &volume;
        Frames(1);
        EXPECT_EQ(layer.enabled(), enabled);
        EXPECT_EQ(volume.enabled(), enabled);
    }
    // The device is local to this test while the world belongs to the fixture and lives longer, so
    // it must be detached before it goes out of scope.
    world->Get<engine::RenderSystem>().DetachDevice();
}

// ---- OutlineEffect ------------------------------------------------------------------

TEST(OutlineEffect, AsksForDepthAndNormalsAndFeedsItsValuesToTheOutlinePass) {
    CameraWorld w;
    w.render.SetScreenSize({720, 1280});
    engine::Object& o = w.camera->object();
    // Kept inactive until the camera is assigned, because activation itself requests the depth
    // texture and creates the material, as the checks before the first frame show.
    o.SetActive(false);
    auto& outline = o.AddComponent<OutlineEffect>();
    outline.m_camera = w.camera;
    outline.m_width = 12;
    outline.m_color = engine::Color(0.1f, 0.1f, 0.2f);
    o.SetActive(true);
    EXPECT_TRUE(engine::HasFlag(w.camera->depthTextureMode, engine::DepthTextureMode::DepthNormals));
    ASSERT_TRUE(outline.material);
    EXPECT_EQ(outline.material->shaderName(), "Hidden/OutlineDepth");

    w.Frames();
    ASSERT_EQ(w.render.frame().cameras.size(), 1u);
    ASSERT_EQ(w.render.frame().cameras[0].imageEffects.size(), 1u);
    const engine::Material& m = *w.render.frame().cameras[0].imageEffects[0];
    EXPECT_EQ(m.GetFloat("_Width"), 12.f);
    // This threshold and the scale below are not set by the test, so they are the component's
    // defaults.
    EXPECT_EQ(m.GetFloat("_DepthThreshold"), 1.f);
    EXPECT_EQ(m.GetFloat("_ThresholdScale"), 4.f);
    EXPECT_EQ(m.GetColor("_Color"), engine::Vec4(0.1f, 0.1f, 0.2f, 1.f));
    EXPECT_EQ(m.GetVector("_ScreenRes"), engine::Vec4(720, 1280, 0, 0));
}

// ---- UI3DResizer --------------------------------------------------------------------

TEST(UI3DResizer, ScalesUntilTheLeftPointTouchesTheLeftEdgeThenDropsToTheBottom) {
    CameraWorld w;
    w.render.SetScreenSize({540, 960});
    engine::Object& dash = w.world.CreateObject("Dashboard");
    dash.transform().SetPosition({-1.f, -1.f, 10.f});
    engine::Object& left = w.world.CreateObject("Left", &dash);
    // The points are children of the dashboard, so scaling it pulls them towards its origin. At
    // distance 10 and 60 degrees, a camera at the origin sees about 5.77 x 0.5625 = 3.25 units to
    // the left, while this point starts at -5. Solving -1 - 4s = -3.25 puts the final scale near
    // 0.56.
    left.transform().SetLocalPosition({-4.f, 0.f, 0.f});
    engine::Object& down = w.world.CreateObject("Down", &dash);
    down.transform().SetLocalPosition({0.f, -1.f, 0.f});
    auto& fit = dash.AddComponent<UI3DResizer>();
    fit.m_leftPoint = &left;
    fit.m_downPoint = &down;
    // The left point starts well off screen: the dashboard must shrink.
    ASSERT_LT(w.camera->WorldToScreenPoint(left.transform().position()).x, 0.f);

    // 59 frames are just under one second, so the scale must still be untouched.
    w.Frames(59);
    EXPECT_EQ(dash.transform().localScale().x, 1.f) << "waits one second first";
    // Fitting proceeds over many frames. The limit of 2,000 keeps a fit that never settles from
    // hanging the test, and the assertion after the loop reports it.
    for (int i = 0; i < 2000 && fit.fitting(); ++i) {
        w.Frames();
    }
    ASSERT_FALSE(fit.fitting());
    const float scale = dash.transform().localScale().x;
    EXPECT_LT(scale, 1.f);
    EXPECT_EQ(dash.transform().localScale(), engine::Vec3(scale)) << "scaled uniformly";
    const float leftX = w.camera->WorldToScreenPoint(left.transform().position()).x;
    EXPECT_GE(leftX, 0.f) << "just inside the left edge";
    // The fit moves in steps and stops once the point is inside, so it lands near the edge and not
    // exactly on it.
    EXPECT_LT(leftX, 20.f);
    const float downY = w.camera->WorldToScreenPoint(down.transform().position()).y;
    EXPECT_GE(downY, 0.f) << "just above the bottom edge";
    EXPECT_LT(downY, 20.f);

    // Turned to landscape, it fits again; a top point keeps it from growing over the view.
    engine::Object& top = w.world.CreateObject("Top", &dash);
    top.transform().SetLocalPosition({0.f, 1.f, 0.f});
    fit.m_topPoint = &top;
    fit.m_maxTopScreenShare = 0.4f;
    w.render.SetScreenSize({960, 540});
    // One frame has to pass before the loop, so that the resizer notices the new screen size.
    // Until then fitting() still reports the finished earlier fit and the loop would end at once.
    w.Frames();
    for (int i = 0; i < 2000 && fit.fitting(); ++i) {
        w.Frames();
    }
    // 0.4 of a height of 540 is 216 pixels, plus one for rounding.
    EXPECT_LE(w.camera->WorldToScreenPoint(top.transform().position()).y, 0.4f * 540.f + 1.f);
    // No upper bound this time, because the top point may stop the growth before the left point
    // reaches the edge.
    EXPECT_GE(w.camera->WorldToScreenPoint(left.transform().position()).x, 0.f);
    EXPECT_GE(w.camera->WorldToScreenPoint(down.transform().position()).y, 0.f);
    EXPECT_LT(w.camera->WorldToScreenPoint(down.transform().position()).y, 20.f);
}

}  // namespace
}  // namespace Zorvan
