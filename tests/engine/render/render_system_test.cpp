// The scene side of rendering on the null device: what the components put into each
// frame, and what the renderer then draws of it.
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "engine/render/image_effect.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_device.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/post_process.h"
#include "engine/render/render_host.h"
#include "engine/render/render_settings_service.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/static_batch.h"
#include "engine/render/trail_renderer.h"
#include "engine/vcam/camera_brain.h"
#include "engine/vcam/camera_noise.h"
#include "engine/vcam/virtual_camera.h"

namespace engine {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A world with one tagged camera at the origin, drawn on a null device that records its draws.
// Tests place boxes along +z, where the camera looks, run a frame, and then check two stages: what
// was gathered into render.frame() and what was drawn from it.
struct RenderScene : ::testing::Test {
    NullDevice device;  // outlives the world, whose render system frees its meshes at the end
    World world;
    // Members are initialised in the order they are declared, so this reference must stay below
    // the world it comes from and above the material that is created through it.
    RenderSystem& render = world.Get<RenderSystem>();
    // Boxes share this one mesh, so any number of them counts as a single upload. The fixture's
    // own pointer keeps it alive after the boxes are gone, until a test resets it.
    std::shared_ptr<const MeshData> cube = std::make_shared<MeshData>(meshes::box({1, 1, 1}));
    std::shared_ptr<Material> lit = render.CreateMaterial(shader_names::kLit);
    CameraComponent* camera = nullptr;

    RenderScene() {
        // Draws reads the recording, so it has to be switched on before the first frame.
        device.SetRecording(true);
        render.AttachDevice(device);
        render.SetScreenSize({540, 960});
        Object& cam = world.CreateObject("Main Camera");
        cam.SetTag(CameraComponent::kMainCameraTag);
        camera = &cam.AddComponent<CameraComponent>();
    }

    // Adds an enabled renderer with the shared cube and material. The position is local, so with a
    // parent it is an offset from that parent; without one it is the world position.
    MeshRenderer& Box(const std::string& name, Vec3 at, int layer = 0, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.transform().SetLocalPosition(at);
        o.SetLayer(layer);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = cube;
        r.SetSharedMaterial(lit);
        return r;
    }

    void Frame() {
        // Clearing first makes the counts of Draws apply to the latest frame alone instead of
        // adding up over the test.
        device.ClearRecording();
        world.RunFrame(kFrame);
    }

    // Counts recorded draw calls by the name of their shader program, so two materials on the same
    // shader are counted together.
    int Draws(std::string_view program) const { return device.recordedDrawsOf(program); }
};

TEST_F(RenderScene, GathersEnabledRenderersOnTheirLayersAndTheCameraMaskCullsThem) {
    MeshRenderer& near = Box("Near", {0, 0, 10});
    Box("Hidden layer", {0, 0, 12}, 9);
    MeshRenderer& off = Box("Disabled", {0, 0, 14});
    off.SetEnabled(false);
    Object& parked = Box("Inactive", {0, 0, 16}).object();
    parked.SetActive(false);
    // Clears the bit of layer 9 and leaves the other layers visible, so the box on that layer can
    // only be missing because of the mask.
    camera->cullingMask = ~(1u << 9);

    Frame();
    const RenderFrame& frame = render.frame();
    ASSERT_EQ(frame.cameras.size(), 1u);
    // No camera draws layer 9, so its renderer gets no draw item at all.
    ASSERT_EQ(frame.items.size(), 1u) << "the disabled and the inactive renderer are left out";
    EXPECT_EQ(frame.items[0].layer, 0);
    // The last column of a glm transform is its translation, which makes it the box's world
    // position.
    EXPECT_EQ(Vec3(frame.items[0].world[3]), Vec3(0, 0, 10));
    EXPECT_EQ(Draws("Lit"), 1) << "layer 9 is outside the culling mask";
    // The masked renderer is the one counted here. The disabled and the inactive one are not
    // candidates at all and do not show up as culled.
    EXPECT_EQ(render.lastStats().culledItems, 1);

    // Nor does one behind the camera; it comes back when it moves into view. Each renderer
    // knows the last frame it was in view.
    Object& behind = Box("Behind", {0, 0, -30}).object();
    Frame();
    EXPECT_EQ(render.frame().items.size(), 1u);
    // -1 stands for a renderer that has never been in view, which keeps it apart from any real
    // frame number.
    EXPECT_EQ(behind.GetComponent<MeshRenderer>()->lastSeenFrame(), -1);
    EXPECT_EQ(near.lastSeenFrame(), world.time().frameCount);
    behind.transform().SetPosition({0, 0, 30});
    Frame();
    EXPECT_EQ(render.frame().items.size(), 2u);
    EXPECT_EQ(behind.GetComponent<MeshRenderer>()->lastSeenFrame(), world.time().frameCount);
    // Removed so that it does not disturb the next count: the three items expected there are the
    // near box and the two that get switched on again.
    world.Destroy(behind);

    near.transform().SetPosition({0, 0, 20});
    off.SetEnabled(true);
    parked.SetActive(true);
    Frame();
    EXPECT_EQ(render.frame().items.size(), 3u);
    // The near box is now farther away than the other two and still comes first, so the item list
    // is not ordered by distance.
    EXPECT_EQ(Vec3(render.frame().items[0].world[3]), Vec3(0, 0, 20)) << "poses are read every frame";
    EXPECT_EQ(Draws("Lit"), 3);
}

TEST_F(RenderScene, MeshesUploadOnFirstDrawOnceEachAndAreFreedWhenNoRendererHoldsThem) {
    // Later counts are relative to this one, so the test does not depend on what attaching the
    // device may have uploaded already.
    const std::size_t before = device.liveMeshes();
    MeshRenderer& a = Box("A", {0, 0, 10});
    Box("B", {1, 0, 10});
    EXPECT_EQ(device.liveMeshes(), before) << "nothing is uploaded before a frame draws it";
    Frame();
    EXPECT_EQ(device.liveMeshes(), before + 1) << "two renderers, one shared mesh";

    // Replacing the mesh of one renderer leaves the cube uploaded, since the other renderer still
    // uses it. The new sphere is held by this renderer alone, which is what lets its upload go
    // away below.
    a.mesh = std::make_shared<MeshData>(meshes::sphere(0.5f));
    Frame();
    EXPECT_EQ(device.liveMeshes(), before + 2);
    world.Destroy(a.object());
    Frame();  // destroyed at the end of this frame
    Frame();
    EXPECT_EQ(device.liveMeshes(), before + 1) << "the sphere had no other holder";

    int told = 0;
    // The handler runs inside DetachDevice, before anything is freed. Listeners can therefore
    // still release their own resources on the device they are passed.
    Subscription watch = render.onDeviceDetaching.Subscribe([&](Device& d) {
        EXPECT_EQ(&d, &device);
        EXPECT_GT(render.uploadedMeshCount(), 0u) << "told while its uploads still exist";
        ++told;
    });
    render.DetachDevice();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(device.liveMeshes(), 0u) << "detaching frees everything the system uploaded";
    render.DetachDevice();
    EXPECT_EQ(told, 1) << "nothing to detach the second time";
}

TEST_F(RenderScene, OwnMaterialCopiesChangeOneRendererAndLeaveTheSharedOne) {
    MeshRenderer& car = Box("Car", {0, 0, 10});
    MeshRenderer& other = Box("Other car", {2, 0, 10});
    // Asking for material() gives this renderer a private copy, so the colour set here reaches
    // neither the shared material nor the other car. Code that only wants to read should use
    // currentMaterial or sharedMaterial.
    car.material()->SetColor("_EmissionColor", {1, 0, 0, 1});
    Frame();
    const RenderFrame& frame = render.frame();
    ASSERT_EQ(frame.items.size(), 2u);
    EXPECT_EQ(frame.items[0].material->GetColor("_EmissionColor"), Vec4(1, 0, 0, 1));
    // Pointers are compared, not colours: the other car must draw with the very same material
    // object and not with an equal copy.
    EXPECT_EQ(frame.items[1].material.get(), lit.get());
    EXPECT_EQ(lit->GetColor("_EmissionColor"), Vec4(0.f));
    EXPECT_EQ(other.currentMaterial().get(), other.sharedMaterial().get());

    // The shared material was this one all along, yet assigning it again still discards the
    // private copy and with it the red emission.
    car.SetSharedMaterial(lit);
    EXPECT_FALSE(car.hasOwnMaterial()) << "a new shared material drops the copy";
}

TEST_F(RenderScene, LightsFollowTheirObjectsAndSwitchOff) {
    Object& sunObject = world.CreateObject("Sun");
    // Lights shine along their object's forward axis, +z. A quarter turn about x brings that to
    // -y, the direction expected in the frame below.
    sunObject.transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    auto& sun = sunObject.AddComponent<LightComponent>();
    sun.type = LightType::Directional;
    sun.color = Color(1.f, 0.9f, 0.8f);
    Object& lampObject = world.CreateObject("Lamp");
    lampObject.transform().SetPosition({3, 2, 1});
    auto& lamp = lampObject.AddComponent<LightComponent>();
    lamp.range = 6.f;
    lamp.intensity = 2.f;

    Frame();
    ASSERT_EQ(render.frame().lights.size(), 2u);
    const Light& s = render.frame().lights[0];
    EXPECT_EQ(s.type, LightType::Directional);
    EXPECT_NEAR(s.direction.y, -1.f, 1e-5f);
    EXPECT_EQ(s.color, Vec3(1.f, 0.9f, 0.8f));
    const Light& l = render.frame().lights[1];
    EXPECT_EQ(l.position, Vec3(3, 2, 1));
    EXPECT_EQ(l.range, 6.f);
    EXPECT_EQ(l.intensity, 2.f);

    // The two lights leave the frame by different routes: this one stays enabled but gives no
    // light, the other is disabled.
    lamp.intensity = 0.f;  // a flashing light at its dark moment
    sun.SetEnabled(false);
    Frame();
    EXPECT_TRUE(render.frame().lights.empty());
}

TEST_F(RenderScene, SpritesBecomeQuadsOnTheirObjectsLayer) {
    Object& glowObject = world.CreateObject("Glow");
    glowObject.transform().SetPosition({1, 2, 10});
    glowObject.SetLayer(4);
    auto& glow = glowObject.AddComponent<SpriteRenderer>();
    glow.billboard = true;
    glow.color = Color(1.f, 0.9f, 0.6f, 0.5f);
    glow.size = {2.f, 2.f};
    // The sprite has been given neither a texture nor a material, and it is drawn all the same.
    Frame();
    ASSERT_EQ(render.frame().sprites.size(), 1u);
    const SpriteQuad& quad = render.frame().sprites[0];
    EXPECT_EQ(quad.layer, 4);
    EXPECT_TRUE(quad.billboard);
    EXPECT_EQ(quad.color, Vec4(1.f, 0.9f, 0.6f, 0.5f));
    EXPECT_EQ(Vec3(quad.world[3]), Vec3(1, 2, 10));
    EXPECT_EQ(Draws("Sprite"), 1);
}

TEST_F(RenderScene, RenderSettingsGiveTheFrameItsSkyAndFog) {
    Box("Box", {0, 0, 10});
    auto& settings = world.Get<RenderSettingsService>();
    auto sky = render.CreateMaterial(shader_names::kSkyboxGradient);
    settings.SetSkybox(sky);
    settings.SetFog(true);
    // A colour given with three components has an alpha of 1, as the check on the frame's settings
    // expects.
    settings.SetFogColor(Color(0.5f, 0.6f, 0.7f));
    settings.SetFogDistances(20.f, 120.f);

    Frame();
    const RenderSettings& s = render.frame().settings;
    EXPECT_EQ(s.skybox.get(), sky.get());
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogColor, Vec4(0.5f, 0.6f, 0.7f, 1.f));
    EXPECT_EQ(Draws("Skybox/Gradient"), 1);
    const auto& draws = device.recordedDraws();
    // The sky is recorded among the same draws, so the box is looked up by its program instead of
    // by position in the list.
    const auto box =
        std::find_if(draws.begin(), draws.end(), [](const auto& d) { return d.program == "Lit"; });
    ASSERT_NE(box, draws.end());
    // Checks that the distances get past the frame's settings and arrive in the uniforms of an
    // actual draw.
    EXPECT_EQ(box->get<Vec4>("u_fogParams"), Vec4(20.f, 120.f, 1.f, 0.f));

    settings.SetFog(false);
    // The skybox stays set in the settings. It is the camera's clear mode that decides whether it
    // is drawn.
    camera->clearFlags = ClearFlags::SolidColor;
    Frame();
    EXPECT_FALSE(render.frame().settings.fog);
    EXPECT_EQ(Draws("Skybox/Gradient"), 0);
}

// Wholly past the fog's end a fogged surface is all fog colour: it gets no draw item. A
// surface whose shader takes no fog, or any surface while the fog is off, is drawn.
TEST_F(RenderScene, FoggedSurfacesWhollyPastTheFogEndAreNotDrawn) {
    auto& settings = world.Get<RenderSettingsService>();
    settings.SetFog(true);
    settings.SetFogDistances(20.f, 100.f);
    Box("Near", {0, 0, 50});
    // The unit cube's bounding sphere has a radius of about 0.87, so its nearest point lies at
    // 100.5 - 0.87 = 99.63, just short of the fog's end at 100. Testing the centre alone would
    // drop it wrongly.
    Box("Straddling the end", {0, 0, 100.5f});  // its sphere reaches back inside the fog
    Box("Past the end", {0, 0, 140});
    MeshRenderer& spark = Box("Unfogged past the end", {0, 0, 150});
    spark.SetSharedMaterial(render.CreateMaterial(shader_names::kParticlesAdditive));

    Frame();
    EXPECT_EQ(Draws("Lit"), 2);
    EXPECT_EQ(Draws("Particles/Additive"), 1);

    settings.SetFog(false);
    // With the fog off, the box at 140 is drawn again, which makes three lit ones. The fourth box
    // uses another shader and is not part of this count.
    Frame();
    EXPECT_EQ(Draws("Lit"), 3);
}

// A camera brain on the camera's object drives its pose and lens, noise included.
TEST_F(RenderScene, TheBrainDrivesTheCameraPoseAndLensWithItsNoise) {
    auto& brain = camera->object().AddComponent<CameraBrain>();
    // With no blend time the brain takes over the shot's pose and lens at once, so the checks
    // below do not see a mixture.
    brain.defaultBlend.duration = 0.f;
    Object& target = world.CreateObject("Car");
    target.transform().SetPosition({0, 0, 20});
    Object& shotObject = world.CreateObject("Chase");
    shotObject.transform().SetPosition({0, 5, -10});
    auto& shot = shotObject.AddComponent<VirtualCamera>();
    shot.SetLookAt(&target);
    shot.lens.fieldOfView = 42.f;
    shot.lens.nearClip = 0.5f;
    shot.lens.farClip = 400.f;
    shot.SetPriority(10);
    auto& noise = shotObject.AddComponent<CameraNoise>();
    noise.profile = NoiseProfile::Shake();
    noise.amplitudeGain = 2.f;

    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    ASSERT_TRUE(brain.hasState());
    ASSERT_EQ(render.frame().cameras.size(), 1u);
    const Camera& drawn = render.frame().cameras[0];
    EXPECT_EQ(drawn.fieldOfView, 42.f);
    EXPECT_EQ(drawn.nearClip, 0.5f);
    EXPECT_EQ(drawn.farClip, 400.f);
    EXPECT_EQ(camera->fieldOfView, 42.f) << "the lens is copied into the component";
    EXPECT_LT(glm::distance(drawn.position, brain.state().position), 1e-4f);
    // The brain's state already contains the noise, so the drawn camera has to match it. The
    // shot's own transform stays free of noise, which is why the next check expects a difference
    // from that one.
    EXPECT_LT(AngleBetween(drawn.rotation, brain.state().rotation), 1e-2f);
    EXPECT_GT(AngleBetween(drawn.rotation, shotObject.transform().rotation()), 0.05f)
        << "the noise turns the drawn camera away from the shot's own aim";

    // With the noise silenced the drawn camera must agree with the shot again. This shows that the
    // difference above came from the noise and not from a camera lagging behind its aim.
    noise.amplitudeGain = 0.f;
    Frame();
    EXPECT_LT(AngleBetween(render.frame().cameras[0].rotation, shotObject.transform().rotation()), 1e-2f);

    // Changing the lens on the shot is enough: the brain also carries the projection type and size
    // over to the camera component.
    shot.lens.orthographic = true;
    shot.lens.orthographicSize = 7.f;
    Frame();
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(render.frame().cameras[0].orthographicSize, 7.f);
}

TEST_F(RenderScene, TheMainCameraIsTheTaggedOneAndMapsTheWorldToItsScreen) {
    Object& other = world.CreateObject("Preview camera");
    // This camera is enabled but has no tag, so it must never be returned as the main one, not
    // even when the tagged camera is switched off at the end.
    other.AddComponent<CameraComponent>();
    EXPECT_EQ(CameraComponent::main(world), camera);
    camera->object().transform().SetPosition({0, 0, -10});
    render.SetScreenSize({540, 960});

    // From z = -10 the origin lies straight ahead, so it maps to the middle of the 540 by 960
    // screen. The z of the result is the distance in front of the camera, here 10.
    const Vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    EXPECT_LT(camera->WorldToScreenPoint({-50, 0, 0}).x, 0.f) << "far to the left is off the screen";
    // The reverse mapping: the same screen centre must give back a ray along the camera's forward
    // axis.
    const Ray ray = camera->ScreenPointToRay({270.f, 480.f});
    EXPECT_NEAR(glm::dot(ray.direction, kForward), 1.f, 1e-5f);

    // Disabling the tagged camera leaves no main camera. The lookup gives null instead of falling
    // back to the preview camera, so callers have to be ready for that.
    camera->SetEnabled(false);
    EXPECT_EQ(CameraComponent::main(world), nullptr);
}

// A minimal image effect that hands back whatever material the test puts in it and remembers the
// size it was asked for. What appears on screen depends wholly on that material; until one is
// assigned it returns null.
class Invert : public ImageEffect {
  public:
    std::shared_ptr<Material> material;
    IVec2 seenSize{0};
    std::shared_ptr<const Material> RenderImage(const CameraComponent&, IVec2 size) override {
        seenSize = size;
        return material;
    }
};

TEST_F(RenderScene, ImageEffectsAndPostProcessingComeFromTheCameraObject) {
    Box("Box", {0, 0, 10});
    auto& effect = camera->object().AddComponent<Invert>();
    effect.material = render.CreateMaterial(shader_names::kBlit);
    // The left half of the screen: 0.5 * 540 = 270 pixels wide at full height, which is the size
    // the effect must be told instead of the size of the whole screen.
    camera->rect = {0.f, 0.f, 0.5f, 1.f};
    Frame();
    ASSERT_EQ(render.frame().cameras[0].imageEffects.size(), 1u);
    EXPECT_EQ(effect.seenSize, IVec2(270, 960));
    EXPECT_FALSE(render.frame().cameras[0].postProcessing);
    EXPECT_EQ(Draws("Hidden/Blit"), 1);

    effect.SetEnabled(false);
    // Post-processing takes two parts: a layer on the camera, which switches it on for that
    // camera, and a volume on any object, which supplies the material.
    auto& layer = camera->object().AddComponent<PostProcessLayer>();
    auto& volume = world.CreateObject("Volume").AddComponent<PostProcessVolume>();
    volume.profile = render.CreateMaterial(shader_names::kPostProcess);
    Frame();
    EXPECT_TRUE(render.frame().cameras[0].imageEffects.empty());
    EXPECT_TRUE(render.frame().cameras[0].postProcessing);
    EXPECT_EQ(render.frame().settings.postProcess.get(), volume.profile.get());
    EXPECT_EQ(Draws("Hidden/PostProcess"), 1);

    // The volume is still active here, so this shows that its profile alone does not cause a pass.
    layer.SetEnabled(false);
    Frame();
    EXPECT_EQ(Draws("Hidden/PostProcess"), 0);
}

TEST_F(RenderScene, OutlineShellsAreMadeOnlyWhileACameraDrawsItsOutlineInThePass) {
    MeshRenderer& box = Box("Box", {0, 0, 10});
    auto glass = render.CreateMaterial(shader_names::kUnlitTransparent);
    MeshRenderer& pane = Box("Glass", {1, 0, 10});
    pane.SetSharedMaterial(glass);
    // The pane gets a mesh of its own, so that a shell made for it by mistake would show up in the
    // device's mesh count.
    pane.mesh = std::make_shared<MeshData>(meshes::box({1, 1, 0.1f}));
    Frame();
    EXPECT_FALSE(render.frame().items[0].outline) << "no outline effect, no shell";
    // The baseline holds the cube and the pane but no shell. Calls to meshes::box further down
    // still compile despite this variable, because a name in front of :: is looked up only among
    // namespaces, types and templates.
    const std::size_t meshes = device.liveMeshes();

    auto& effect = camera->object().AddComponent<Invert>();
    // The outline shader on an active effect is what tells the renderer that this camera draws
    // outlines. No quality has been chosen yet, so this also covers the default, which makes
    // shells.
    effect.material = render.CreateMaterial(shader_names::kOutlineDepth);
    Frame();
    ASSERT_EQ(render.frame().items.size(), 2u);
    EXPECT_TRUE(render.frame().items[0].outline);
    EXPECT_FALSE(render.frame().items[1].outline) << "a transparent surface has no outline";
    EXPECT_EQ(Draws("Hidden/OutlineHull"), 1);
    EXPECT_EQ(device.liveMeshes(), meshes + 1) << "one shell for the one outlined mesh";
    Frame();
    EXPECT_EQ(device.liveMeshes(), meshes + 1) << "and it is kept";

    render.SetOutlineQuality(OutlineQuality::Off);
    Frame();
    EXPECT_FALSE(render.frame().items[0].outline);
    EXPECT_EQ(Draws("Hidden/OutlineHull"), 0);
    EXPECT_EQ(Draws("Hidden/OutlineDepth"), 0);
    // The full-screen mode finds outlines in a pass of its own over the image, so it needs that
    // one draw and no shells.
    render.SetOutlineQuality(OutlineQuality::FullScreen);
    Frame();
    EXPECT_EQ(Draws("Hidden/OutlineHull"), 0);
    EXPECT_EQ(Draws("Hidden/OutlineDepth"), 1);

    // A line around a speck would be most of it: far small items get no shell, big ones do.
    MeshRenderer& far = Box("Far", {0, 0, 100});
    // Size relative to distance is what counts: the hill has 8 / 100 = 0.08, the small box only 1
    // / 100 = 0.01. Once moved to 12 m the small box reaches 1 / 12 = 0.083 and gets its shell
    // too.
    MeshRenderer& hill = Box("Far hill", {4, 0, 100});
    hill.mesh = std::make_shared<MeshData>(meshes::box({8, 8, 8}));
    render.SetOutlineQuality(OutlineQuality::InPass);
    Frame();
    EXPECT_EQ(Draws("Hidden/OutlineHull"), 2) << "the near box and the hill";
    far.transform().SetPosition({0, 0, 12});
    Frame();
    EXPECT_EQ(Draws("Hidden/OutlineHull"), 3);
    world.Destroy(far.object());
    world.Destroy(hill.object());

    // A shell goes with its mesh.
    render.SetOutlineQuality(OutlineQuality::InPass);
    Frame();
    box.mesh = std::make_shared<MeshData>(meshes::box({2, 2, 2}));
    // The fixture's pointer is the last one to the old cube, as the box has just been given
    // another mesh. Without this reset the cube would stay uploaded and the count would be off.
    // Box must not be used after this point, since it would hand out a null mesh.
    cube.reset();
    Frame();
    EXPECT_EQ(device.liveMeshes(), meshes + 1) << "the old mesh and its shell freed, the new pair made";
}

TEST_F(RenderScene, ParticlesAndTrailsStreamTheirGeometryWhileThereIsSomething) {
    camera->object().transform().SetPosition({0, 2, -10});
    Object& exhaust = world.CreateObject("Exhaust");
    auto& sparks = exhaust.AddComponent<ParticleSystemComponent>();
    sparks.main().startLifetime = 0.5f;
    sparks.emission().rateOverTime = 0.f;
    // A single burst at time zero with no steady rate and no looping gives exactly 12 particles
    // and none afterwards, so the system is certain to run empty.
    sparks.emission().bursts = {{0.f, 12}};
    sparks.main().looping = false;
    sparks.main().duration = 0.2f;
    Object& wheel = world.CreateObject("Wheel");
    auto& skid = wheel.AddComponent<TrailRenderer>();
    skid.settings().time = 0.3f;

    Frame();
    EXPECT_EQ(sparks.particleCount(), 12u);
    EXPECT_EQ(Draws("Particles/Alpha"), 1);
    for (int i = 1; i <= 5; ++i) {
        // A ribbon needs points that lie apart, so the wheel has to move. In the first frame it
        // had only stood still.
        wheel.transform().SetPosition({0, 0, i * 0.5f});
        Frame();
    }
    EXPECT_EQ(Draws("Trail"), 1);

    skid.SetEmitting(false);
    // 40 frames are 0.67 s, longer than both the particles' 0.5 s and the trail's 0.3 s.
    for (int i = 0; i < 40; ++i) {
        Frame();
    }
    EXPECT_EQ(sparks.particleCount(), 0u);
    EXPECT_EQ(Draws("Particles/Alpha"), 0) << "an empty system draws nothing";
    EXPECT_EQ(Draws("Trail"), 0) << "the ribbon faded once emission stopped";
}

TEST_F(RenderScene, StaticDecorBecomesOneBatchPerMaterialAndLayer) {
    Object& decor = world.CreateObject("Decor");
    decor.transform().SetPosition({0, 0, 30});
    auto stone = render.CreateMaterial(shader_names::kLit);
    // Props alternate between two materials, 20 of each, in five rows of eight. Their positions
    // are relative to the decor object.
    for (int i = 0; i < 40; ++i) {
        MeshRenderer& r = Box("Prop", {float(i % 8) - 4.f, 0.f, float(i / 8) * 2.f}, 0, &decor);
        if (i % 2 == 1) {
            r.SetSharedMaterial(stone);
        }
    }
    Box("Sign on its own layer", {0, 2, 0}, 3, &decor);
    MeshRenderer& lamp = Box("Lamp with its own material", {0, 3, 0}, 0, &decor);
    // Touching material() gives the lamp a private copy, and a renderer with its own copy is not
    // merged.
    lamp.material()->SetColor("_EmissionColor", {1, 1, 0, 1});

    Frame();
    const int before = Draws("Lit");
    const StaticBatchResult result = CombineStaticMeshes(decor);
    EXPECT_EQ(result.mergedRenderers, 41);
    // Stone uses the same shader as lit but is a different material object, and that is enough for
    // a separate batch.
    EXPECT_EQ(result.batches, 3) << "lit and stone on layer 0, lit on layer 3";
    EXPECT_TRUE(lamp.enabled());
    Frame();
    EXPECT_EQ(before, 42);
    // Three batches and the lamp, instead of 40 props, the sign and the lamp drawn one by one.
    EXPECT_EQ(Draws("Lit"), 4);
    std::uint64_t triangles = 0;
    for (const auto& d : device.recordedDraws()) {
        triangles += d.triangles;
    }
    // Fewer draws must not mean less geometry: 42 cubes of 12 triangles make 504, both before and
    // after merging. The sum covers the whole recording, so adding a sky or an effect to this
    // scene would change it.
    EXPECT_EQ(triangles, 42u * cube->triangleCount()) << "every prop is still drawn";

    // Batches stay in the root's space: moving the root moves them.
    decor.transform().SetPosition({0, 0, 40});
    Frame();
    const auto& items = render.frame().items;
    const bool moved = std::any_of(items.begin(), items.end(), [](const DrawItem& item) {
        return std::abs(item.world[3].z - 40.f) < 1e-4f;
    });
    EXPECT_TRUE(moved);
}

TEST(RenderHostNull, RendersWithoutGlAndHasNoPixelsToCapture) {
    World world;
    // Held by pointer so that the host can be destroyed while the world lives on, which the end of
    // the test relies on.
    auto host = std::make_unique<RenderHost>(world, IVec2{360, 640});
    Object& cam = world.CreateObject("Camera");
    cam.AddComponent<CameraComponent>();
    // This only places a request; the outcome is there once frames have run.
    host->CaptureScreenshot(::testing::TempDir() + "/null.png", 2);
    for (int i = 0; i < 3; ++i) {
        world.RunFrame(kFrame);
    }
    EXPECT_EQ(host->system().screenSize(), IVec2(360, 640));
    EXPECT_EQ(host->system().lastStats().cameras, 1);
    // The result has two levels: an empty optional means that no capture has been attempted yet,
    // while false means that it was attempted and failed.
    ASSERT_TRUE(host->screenshotResult().has_value());
    EXPECT_FALSE(*host->screenshotResult()) << "the null device has no pixels";
    // Destroying the host must detach its device from the world's render system, or the next frame
    // would draw on a device that no longer exists.
    host.reset();
    EXPECT_EQ(world.Get<RenderSystem>().device(), nullptr);
    world.RunFrame(kFrame);  // a world without a device keeps running
}

}  // namespace
}  // namespace engine
