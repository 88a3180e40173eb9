// The art on the null device: what the looks, the theme and the view bridge put into a
// frame, and the showcase level's draw-call budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/config/config_loader.h"
#include "content/art/art.h"
#include "content/art/mesh_kit.h"
#include "content/art/showcase_scene.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/render_settings_service.h"
#include "engine/render/render_system.h"
#include "engine/render/trail_renderer.h"
#include "game/camera/ui3d_resizer.h"
#include "game/camera/zorvan_camera.h"
#include "game/level/theme_manager.h"
#include "game/view/light_source.h"
#include "game/view/model_renderer.h"
#include "game/view/particle_effect.h"
#include "game/view/trail_emitter.h"

namespace Zorvan::Content::Art {
namespace {

// A fixed step keeps the simulated time the same on any machine: 60 frames make one second.
constexpr float kFrame = 1.f / 60.f;

// Loaded on the first call and shared by the tests in this process, so a test that needs a changed
// theme must work on a copy.
std::shared_ptr<GameAssets> Catalog() {
    static const std::shared_ptr<GameAssets> assets = LoadGameAssets("assets/catalog.json");
    return assets;
}

// The reference stays valid because the static in Catalog() keeps the assets alive. An unknown
// name throws, which fails the test that asked.
const ThemeProfile& Theme(const std::string& name) {
    for (const auto& theme : Catalog()->themes) {
        if (theme->name == name) {
            return *theme;
        }
    }
    throw std::runtime_error("no theme " + name);
}

// Gives a test a world whose rendering goes to a recording null device. The device is declared
// before the world, so it is destroyed after it and outlives the render system attached to it.
// InstallArt runs in the constructor, before a test can create a camera; the opposite order needs
// a test outside this fixture.
struct ArtWorld : ::testing::Test {
    engine::NullDevice device;
    engine::World world;
    engine::RenderSystem& render = world.Get<engine::RenderSystem>();

    ArtWorld() {
        device.SetRecording(true);
        render.AttachDevice(device);
        InstallArt(world);
    }
    // The recording is cleared before each step, so afterwards it holds the last frame only,
    // whatever n is.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            device.ClearRecording();
            world.RunFrame(kFrame);
        }
    }
};

TEST_F(ArtWorld, TheShowcaseLevelStaysWithinTheDrawCallBudget) {
    BuildShowcase(world, Theme("day"), {.decorCount = 40});
    Frames(2);
    const engine::FrameStats& stats = render.lastStats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.invalidItems, 0);
    EXPECT_LE(stats.drawCalls, 150u);
    EXPECT_GT(stats.triangles, 10000u) << "a real scene, not an empty one";

    // The same scene unbatched costs a draw per piece.
    engine::NullDevice other;
    // Declared after its device for the same reason as in the fixture: the world must be destroyed
    // first.
    engine::World unbatched;
    unbatched.Get<engine::RenderSystem>().AttachDevice(other);
    BuildShowcase(unbatched, Theme("day"), {.decorCount = 40, .batchDecor = false});
    unbatched.RunFrame(kFrame);
    unbatched.RunFrame(kFrame);
    // The margin equals the decor count: if batching gave 60 draws, the plain scene must need more
    // than 100.
    EXPECT_GT(unbatched.Get<engine::RenderSystem>().lastStats().drawCalls, stats.drawCalls + 40);
    unbatched.Get<engine::RenderSystem>().DetachDevice();
}

// A pick-up turns only while it is in view: the many out of sight cost no transform work.
TEST_F(ArtWorld, PickupsSpinOnlyWhileInView) {
    // The camera stays at the origin looking along +z, so the coin at z = 10 is in view and the
    // one at z = -30 is behind it.
    world.CreateObject("Camera").AddComponent<engine::CameraComponent>();
    engine::Object& ahead = world.CreateObject("Ahead");
    ahead.transform().SetPosition({0, 0, 10});
    engine::Object& behind = world.CreateObject("Behind");
    behind.transform().SetPosition({0, 0, -30});
    engine::Transform& aheadLook = AddCoinLook(ahead).transform();
    engine::Transform& behindLook = AddCoinLook(behind).transform();
    // The rotations are sampled after two frames, so the comparison covers only steady running and
    // not the first frame's setup.
    Frames(2);
    const engine::Quat aheadBefore = aheadLook.localRotation();
    const engine::Quat behindBefore = behindLook.localRotation();
    Frames(3);
    EXPECT_NE(aheadLook.localRotation(), aheadBefore);
    // Exact equality is intended: even a tiny turn would mean transform work for a coin out of
    // view.
    EXPECT_EQ(behindLook.localRotation(), behindBefore);

    // Once it comes into view it turns again, on the same clock as every other pick-up.
    behind.transform().SetPosition({2, 0, 10});
    Frames(3);
    EXPECT_NE(behindLook.localRotation(), behindBefore);
}

TEST_F(ArtWorld, TheThemeSetsSkyFogAndSunAndTheCameraFollowsItWhicheverHeardItFirst) {
    Showcase s = BuildShowcase(world, Theme("day"));
    Frames();
    auto& settings = world.Get<engine::RenderSettingsService>();
    auto* zorvan = s.camera->GetComponent<Helpers::ZorvanCamera>();
    ASSERT_NE(zorvan, nullptr);
    // Compares addresses, not values: the camera scrolls its material in place, so the sky being
    // drawn must be that very object.
    EXPECT_EQ(settings.skybox().get(), zorvan->m_skyboxMaterial.get()) << "the camera scrolls its own copy";
    EXPECT_EQ(settings.skybox()->GetColor("_TopColor"), Theme("day").skybox.top.vec());
    EXPECT_TRUE(settings.fog());
    EXPECT_EQ(settings.fogColor(), Theme("day").fogColor);
    EXPECT_TRUE(settings.skybox()->GetTexture("_MainTex")) << "the cloud layer was uploaded";

    // The camera subscribed after the theme look here; raise the theme the game's way.
    ThemeManager::onSetupTheme.Invoke(Theme("night"));
    EXPECT_EQ(settings.skybox().get(), zorvan->m_skyboxMaterial.get());
    EXPECT_EQ(settings.skybox()->GetColor("_TopColor"), Theme("night").skybox.top.vec());
    EXPECT_EQ(settings.fogColor(), Theme("night").fogColor);
    // The settings change as soon as the event is raised, but the light list belongs to a rendered
    // frame, so one more frame is needed to see the new sun.
    Frames();
    const auto& lights = render.frame().lights;
    const auto sun = std::find_if(lights.begin(), lights.end(), [](const engine::Light& l) {
        return l.type == engine::LightType::Directional;
    });
    ASSERT_NE(sun, lights.end());
    EXPECT_LT(sun->intensity, MoodFor(Theme("day")).sunIntensity) << "moonlight is dimmer";

    // A copy, because Theme() returns the shared catalogue entry and other tests read it.
    ThemeProfile noFog = Theme("sunset");
    noFog.enableFog = false;
    // Applied directly, not through the event, so only the theme look takes part in this step.
    world.Get<ThemeLook>().Apply(noFog);
    EXPECT_FALSE(settings.fog());
    EXPECT_EQ(settings.fogColor(), Theme("night").fogColor) << "the colour is kept while fog is off";
}

// Uses plain TEST because the ArtWorld fixture installs the art in its constructor, before a
// camera could exist. Here the camera hears the event first, when the new sky is not yet set, and
// must still end up sharing its material with the render settings.
TEST(ThemeOrder, ACameraThatHeardTheThemeFirstStillScrollsTheNewSky) {
    engine::NullDevice device;
    engine::World world;
    world.Get<engine::RenderSystem>().AttachDevice(device);
    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::CameraComponent>();
    // The object is inactive while the component is added, so the scroll flag is already set when
    // the camera becomes active.
    cameraObject.SetActive(false);
    auto& zorvan = cameraObject.AddComponent<Helpers::ZorvanCamera>();
    zorvan.m_offsetSkyboxTexture = true;
    cameraObject.SetActive(true);
    InstallArt(world);  // subscribes after the camera did

    ThemeManager::onSetupTheme.Invoke(Theme("sunset"));
    const auto& sky = world.Get<engine::RenderSettingsService>().skybox();
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky.get(), zorvan.m_skyboxMaterial.get());
    EXPECT_EQ(sky->GetColor("_HorizonColor"), Theme("sunset").skybox.horizon.vec());
    world.Get<engine::RenderSystem>().DetachDevice();
}

// Follows the colour from the game's model, whose material the car controller writes, to the
// engine renderer that draws it. The copy happens during a frame, so each write is followed by
// Frames() before the renderer is read.
TEST_F(ArtWorld, TheCarsRearLightsGlowThroughTheGamesViewModel) {
    engine::Object& car = world.CreateObject("Car");
    CarLook look = AddCarLook(car);
    ASSERT_NE(look.rearLightModel, nullptr);
    for (engine::Object* wheel : look.wheels) {
        ASSERT_NE(wheel, nullptr);
        EXPECT_NE(wheel->Find("Tyre"), nullptr);
    }
    // What the car's controller does at start and when braking.
    look.rearLightModel->material()->SetColor("_EmissionColor", engine::Color::Black());
    Frames();
    EXPECT_EQ(look.rearLights->currentMaterial()->GetColor("_EmissionColor"), engine::Vec4(0, 0, 0, 1));
    look.rearLightModel->material()->SetColor("_EmissionColor", engine::Color(1.f, 0.f, 0.f));
    Frames();
    EXPECT_EQ(look.rearLights->currentMaterial()->GetColor("_EmissionColor"), engine::Vec4(1, 0, 0, 1));
    // Alpha tells the two apart: the black written to the lights reads back as (0, 0, 0, 1), while
    // the body has zero there too.
    EXPECT_EQ(look.body->currentMaterial()->GetColor("_EmissionColor"), engine::Vec4(0.f))
        << "only the lights glow, not the body";

    // Driving forward spins the tyres about their axle.
    engine::Object* tyre = look.wheels[0]->Find("Tyre");
    const engine::Quat before = tyre->transform().localRotation();
    car.transform().SetPosition({0.f, 0.f, 1.f});
    Frames();
    // With 0.36 m as the radius, 1 m of travel turns the tyre 1 / 0.36 = 2.78 radians, about 159
    // degrees. A longer step could wrap round and read as a smaller angle, since the angle between
    // two rotations never exceeds 180.
    EXPECT_GT(engine::AngleBetween(before, tyre->transform().localRotation()), 100.f)
        << "1 m on a 0.36 m wheel";
}

TEST_F(ArtWorld, TheViewBridgeShowsTheGamesPlainDataComponents) {
    auto cube = kit::Share(engine::meshes::box({1, 1, 1}));
    int asked = 0;
    // The lambda holds references to this test's locals, so frames may run only while the test
    // body is active. A null result means the name has no mesh.
    world.Get<ViewBridge>().SetMeshSource(
        [&](std::string_view name) -> std::shared_ptr<const engine::MeshData> {
            ++asked;
            return name == "crate" ? cube : nullptr;
        });
    engine::Object& crate = world.CreateObject("Crate");
    auto& model = crate.AddComponent<ModelRenderer>();
    model.mesh = "crate";
    model.sharedMaterial = MaterialValues::Named("lit");
    engine::Object& ghost = world.CreateObject("Ghost");
    ghost.AddComponent<ModelRenderer>().mesh = "unknown";
    engine::Object& lamp = world.CreateObject("Lamp");
    auto& source = lamp.AddComponent<LightSource>();
    source.color = engine::Color(0.f, 0.f, 1.f);
    source.intensity = 3.f;
    engine::Object& wheel = world.CreateObject("Wheel");
    auto& emitter = wheel.AddComponent<TrailEmitter>();
    emitter.emitting = false;
    engine::Object& burst = world.CreateObject("Burst");
    auto& effect = burst.AddComponent<ParticleEffect>();
    effect.effect = "coin_burst";

    // One frame is enough for the bridge to add the engine components next to the game's plain
    // ones. The unknown mesh name must leave its object without a renderer.
    Frames();
    auto* renderer = crate.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, cube);
    EXPECT_EQ(ghost.GetComponent<engine::MeshRenderer>(), nullptr);
    auto* light = lamp.GetComponent<engine::LightComponent>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->intensity, 3.f);
    EXPECT_EQ(light->color, engine::Color(0.f, 0.f, 1.f));
    auto* trail = wheel.GetComponent<engine::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(trail->emitting());
    auto* particles = burst.GetComponent<engine::ParticleSystemComponent>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->particleCount(), 0u) << "a burst waits for the game";

    // The pointers fetched above are used again after these changes, so the bridge has to update
    // the components it made and not replace them.
    model.SetEnabled(false);
    source.intensity = 0.5f;
    emitter.emitting = true;
    effect.Play();
    Frames(2);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_EQ(light->intensity, 0.5f);
    EXPECT_TRUE(trail->emitting());
    EXPECT_GT(particles->particleCount(), 10u);
    // Three frames have run with two names, \"crate\" and \"unknown\". The failed lookup must be
    // remembered as well, or the unknown name would be asked for again on later frames.
    EXPECT_EQ(asked, 2) << "each mesh name is asked for once";
}

TEST_F(ArtWorld, PoliceBeaconsFlashWithTheirLight) {
    engine::Object& police = world.CreateObject("Police");
    PoliceLook look = AddPoliceCarLook(police);
    Frames();
    EXPECT_EQ(look.redBeacon->currentMaterial()->GetColor("_EmissionColor"), engine::Vec4(0, 0, 0, 1))
        << "dark until the game flashes the light";
    look.lightSource->intensity = 5.f;  // CarPolice's flash at its peak
    Frames(2);                          // the bridge copies it, then the flasher reads it
    const engine::Vec4 red = look.redBeacon->currentMaterial()->GetColor("_EmissionColor");
    const engine::Vec4 blue = look.blueBeacon->currentMaterial()->GetColor("_EmissionColor");
    // Which beacon is lit depends on the moment in the flash cycle, so the test takes the brighter
    // of red's red channel and blue's blue channel.
    EXPECT_GT(std::max(red.x, blue.z), 0.9f) << "one beacon is lit";
    EXPECT_EQ(look.light->intensity, 5.f);
}

TEST_F(ArtWorld, EveryLookDrawsSomethingAndUnknownNamesDoNot) {
    engine::Object& camera = world.CreateObject("Camera");
    camera.AddComponent<engine::CameraComponent>();
    // Set back and raised, so the looks placed along z = 0 between x = -3 and x = 3 are in front
    // of the camera.
    camera.transform().SetPosition({0.f, 3.f, -12.f});
    int expected = 0;
    // Places a named object and counts it, so a look built through `at` is expected to add one
    // draw item.
    auto at = [&](const char* name, float x) -> engine::Object& {
        engine::Object& o = world.CreateObject(name);
        o.transform().SetPosition({x, 0.f, 0.f});
        ++expected;
        return o;
    };
    for (const char* model : {"tree", "pine", "bush", "rock", "house", "randomTree", "cone"}) {
        EXPECT_NE(AddDecorLook(at(model, 0.f), model, 3u), nullptr) << model;
    }
    for (const char* icon : {"arrowLeft", "arrowRight", "warning", "jump", "police"}) {
        AddSignLook(at(icon, 1.f), icon);
    }
    AddRampLook(at("ramp", -2.f), {4.f, 1.f, 4.f});
    AddPlankLook(at("plank", 2.f), {4.f, 0.2f, 0.8f});
    AddBarrierLook(at("barrier", 3.f), 6.f);
    AddFinishLook(at("finish", -3.f), 8.f);
    AddJumpPadLook(at("pad", 0.f), 6.f, 5.f);
    AddCrateLook(at("crate", 1.f));
    // Created without `at`, so it is not counted: an unknown name must return null and add nothing
    // to the frame.
    EXPECT_EQ(AddDecorLook(world.CreateObject("Nothing"), "spaceship"), nullptr);

    Frames();
    // Seven decor models, five signs and six other pieces make 18 items. A look split into several
    // draws would raise the total, and one that drew nothing would lower it.
    EXPECT_EQ(static_cast<int>(render.frame().items.size()), expected);
    EXPECT_EQ(render.lastStats().invalidItems, 0);
    for (const engine::DrawItem& item : render.frame().items) {
        const auto info = device.meshInfo(item.mesh);
        ASSERT_TRUE(info);
        EXPECT_GT(info->indexCount, 0u);
    }
}

// Checks the result in screen pixels, where x grows from the left edge and y from the bottom. The
// dashboard is a child of the camera, so its place on the screen depends on the fit and not on
// where the camera stands.
TEST_F(ArtWorld, TheDashboardIsFittedIntoTheBottomLeftCorner) {
    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::CameraComponent::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    // Set before the dashboard is built and any frame runs, so the fit works with this narrow
    // shape from the start.
    render.SetScreenSize({900, 1950});  // a tall phone, narrower than the layout
    engine::Object& dash = world.CreateObject("Dashboard", &cameraObject);
    dash.transform().SetLocalPosition({0.f, 0.f, 4.f});
    DashboardLook look = AddDashboardLook(dash);
    ASSERT_NE(look.resizer, nullptr);
    // Just over one second of game time passes before the fitting state is polled.
    Frames(61);
    // The limit of 600 frames, ten seconds of game time, ends the loop even if the fit never
    // settles; the position checks below then decide the result.
    for (int i = 0; i < 600 && look.resizer->fitting(); ++i) {
        Frames();
    }
    const engine::Vec3 left = camera.WorldToScreenPoint(look.leftPoint->transform().position());
    const engine::Vec3 down = camera.WorldToScreenPoint(look.downPoint->transform().position());
    EXPECT_GE(left.x, 0.f) << "just inside the left edge";
    EXPECT_LT(left.x, 30.f);
    EXPECT_GE(down.y, 0.f) << "just above the bottom edge";
    EXPECT_LT(down.y, 40.f);
    const engine::Vec3 lever = camera.WorldToScreenPoint(look.lever->transform().position());
    // The lever must lie between 540 and 900 pixels, so moving the left side into its corner may
    // not drag it towards the middle or push it off the screen.
    EXPECT_GT(lever.x, 900.f * 0.6f) << "the lever stays on the right";
    EXPECT_LT(lever.x, 900.f);
}

}  // namespace
}  // namespace Zorvan::Content::Art
