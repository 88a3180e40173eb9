/*
 * Lays out a complete little level along one curve: Centre gives the road's middle at a distance z
 * and Heading its direction, and nearly everything is placed from these two. InstallArt has to run
 * first, since the looks and the final theme step fetch world services. Fixed scenery goes under
 * the decor object, which may be batched, while the car, police car, pick-ups and camera go
 * directly under the root. The theme is applied last, when the sun and the camera it adjusts
 * exist.
 */
#include "content/art/showcase_scene.h"

#include <cmath>
#include <string>

#include "content/art/art.h"
#include "content/art/mesh_kit.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "engine/render/post_process.h"
#include "engine/render/static_batch.h"
#include "game/camera/outline_effect.h"
#include "game/camera/zorvan_camera.h"

namespace Zorvan::Content::Art {

namespace {

using engine::Vec3;

constexpr float kRoadLength = 220.f;
constexpr float kCarAt = 22.f;
// The grass lies a little below the road, so banked edges and kerbs stay in view.
constexpr float kGround = -0.35f;

// The road swings up to 6 m to either side of x = 0 and stays at y = 0; z is measured along the
// axis, not along the curve.
Vec3 Centre(float z) {
    return {6.f * std::sin(z / 45.f), 0.f, z};
}

engine::Object& Place(engine::World& world, engine::Object& parent, const std::string& name, Vec3 at,
                      float yaw = 0.f) {
    engine::Object& o = world.CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalRotation(engine::AngleAxis(yaw, engine::kUp));
    return o;
}

// Heading of the road at z, in degrees about Y.
float Heading(float z) {
    // Takes the slope from the points 1 m before and after z. At z = 0 that is about 0.267 across
    // over 2 m ahead, a heading of about 7.6 degrees.
    const Vec3 d = Centre(z + 1.f) - Centre(z - 1.f);
    return std::atan2(d.x, d.z) * 180.f / 3.14159265f;
}

}  // namespace

Showcase BuildShowcase(engine::World& world, const ThemeProfile& theme, const ShowcaseOptions& options) {
    InstallArt(world);
    Showcase s;
    engine::Object& root = world.CreateObject("Showcase");
    s.root = &root;

    AddSunLook(Place(world, root, "Sun", Vec3(0.f)));

    engine::Object& decor = Place(world, root, "Static Decor", Vec3(0.f));
    s.decor = &decor;
    AddGroundLook(Place(world, decor, "Ground", {0.f, kGround, 110.f}), {320.f, 320.f}, 3u);

    // The road in two pieces with a plank deck between them, as a level joins its pieces.
    const auto road = [&](float from, float to) {
        RoadLookSpec spec;
        // The small tolerance keeps a last point that falls on `to`: 0 to 120 gives 13 points, 10
        // m apart.
        for (float z = from; z <= to + 0.01f; z += 10.f) {
            spec.points.push_back({Centre(z), 8.f, 4.f * std::sin(z / 30.f)});
        }
        // Each piece passes its own start, 0 or 136, so the second does not begin its phase from 0
        // again.
        spec.phaseDistance = from;
        AddRoadLook(Place(world, decor, "Road", Vec3(0.f)), spec);
    };
    road(0.f, 120.f);
    road(136.f, kRoadLength);
    for (int i = 0; i < 16; ++i) {
        const float z = 120.5f + static_cast<float>(i);
        // Sixteen planks, 0.9 m long at 1 m steps, fill the gap from 120 to 136 with 0.1 m slits.
        // Lowering them by half their 0.28 m thickness brings their tops level with the road at y
        // = 0.
        AddPlankLook(Place(world, decor, "Plank", Centre(z) + Vec3(0.f, -0.14f, 0.f), Heading(z)),
                     {7.6f, 0.28f, 0.9f}, i);
    }
    // The rails are one straight 16 m piece, so they start at 120 but take the heading at 128, the
    // middle of the deck.
    AddBridgeRailsLook(Place(world, decor, "Rails", Centre(120.f), Heading(128.f)), 16.f, 7.6f);
    AddRampLook(Place(world, decor, "Ramp", Centre(78.f), Heading(78.f)), {5.f, 1.1f, 5.f});
    for (float side : {-1.f, 1.f}) {
        engine::Object& b =
            Place(world, decor, "Barrier", Centre(168.f) + Vec3(side * 4.6f, 0.f, 0.f), Heading(168.f));
        AddBarrierLook(b, 24.f, 0.7f);
    }
    AddFinishLook(Place(world, decor, "Finish", Centre(205.f), Heading(205.f)), 8.f);
    AddJumpPadLook(Place(world, decor, "Jump Pad", Centre(70.f), Heading(70.f)), 6.f, 6.f);

    // Decor on both sides, nearer props (cones, signs) by the road edge.
    static constexpr const char* kKinds[] = {"tree", "pine",  "randomTree", "rock",
                                             "bush", "house", "pine",       "tree"};
    for (int i = 0; i < options.decorCount; ++i) {
        const std::uint32_t seed = static_cast<std::uint32_t>(i);
        // Each item gets its own slice of the road and a random place within it, so decor spreads
        // evenly without looking regular. With 40 items a slice is 5.25 m, and item 0 lands
        // between 8 and 13.25.
        const float z =
            8.f + (kRoadLength - 10.f) * (static_cast<float>(i) + kit::Hash01(seed, 1)) / options.decorCount;
        const float side = (i % 2 == 0) ? -1.f : 1.f;
        // The remainder keeps the index inside the eight kinds even if the scaled hash reaches 8.
        // Tree and pine are listed twice, so they come up twice as often.
        const int kind = static_cast<int>(kit::Hash01(seed, 2) * 8.f) % 8;
        // Of 40 items, 3, 10, 17, 24, 31 and 38 stand near the road; the even ones become cones
        // and the odd ones signs.
        const bool nearProp = i % 7 == 3;
        const float offset = nearProp ? 5.4f : 9.f + 16.f * kit::Hash01(seed, 3);
        engine::Object& o = Place(world, decor, "Decor", Centre(z) + Vec3(side * offset, kGround, 0.f),
                                  360.f * kit::Hash01(seed, 4));
        if (nearProp) {
            if (i % 2 == 0) {
                AddConeLook(o);
            } else {
                // A sign has to line up with the road, so this replaces the random turn given
                // above.
                o.transform().SetLocalRotation(engine::AngleAxis(Heading(z), engine::kUp));
                AddSignLook(o, i % 3 == 0 ? "arrowLeft" : "warning");
            }
        } else {
            AddDecorLook(o, kKinds[kind], seed);
        }
    }
    if (options.batchDecor) {
        decor.AddComponent<engine::StaticBatchRoot>().options.cellSize = 80.f;
    }

    // What moves stays out of the batch.
    engine::Object& car = Place(world, root, "Car", Centre(kCarAt), Heading(kCarAt));
    s.car = &car;
    s.carLook = AddCarLook(car, {.load = true});
    AddPoliceCarLook(Place(world, root, "Police", Centre(98.f) + Vec3(1.8f, 0.f, 0.f), Heading(98.f) + 12.f));
    for (int i = 0; i < 5; ++i) {
        const float z = 34.f + 3.f * static_cast<float>(i);
        // The 1 m height matches the default groundBelow, which puts the coin's shadow on the
        // road; the key below relies on the same match.
        AddCoinLook(Place(world, root, "Coin", Centre(z) + Vec3(0.f, 1.f, 0.f)));
    }
    AddKeyLook(Place(world, root, "Key", Centre(58.f) + Vec3(-1.5f, 1.f, 0.f)));

    // The chase camera: behind and above the car, looking a little ahead of it.
    engine::Object& cameraObject = world.CreateObject("Main Camera", &root);
    cameraObject.SetTag(engine::CameraComponent::kMainCameraTag);
    const Vec3 carPos = Centre(kCarAt);
    const Vec3 eye = carPos + Vec3(-0.8f, 4.6f, -9.f);
    // The position must be set before LookAt, which aims from where the camera stands.
    cameraObject.transform().SetPosition(eye);
    cameraObject.transform().LookAt(carPos + Vec3(0.f, 0.8f, 9.f));
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.fieldOfView = 58.f;
    camera.farClipPlane = 400.f;
    s.camera = &camera;
    cameraObject.SetActive(false);  // the camera components take their fields before they start
    auto& zorvan = cameraObject.AddComponent<Helpers::ZorvanCamera>();
    zorvan.m_offsetSkyboxTexture = true;
    if (options.outline) {
        auto& outline = cameraObject.AddComponent<OutlineEffect>();
        outline.m_camera = &camera;
        outline.m_width = 10;
        outline.m_color = engine::Color(0.12f, 0.1f, 0.16f, 0.85f);
    }
    if (options.postProcessing) {
        cameraObject.AddComponent<engine::PostProcessLayer>();
        Place(world, root, "Post Volume", Vec3(0.f)).AddComponent<engine::PostProcessVolume>();
    }
    if (options.dashboard) {
        AddDashboardLook(Place(world, cameraObject, "Dashboard", {0.f, 0.f, 4.f}));
    }
    cameraObject.SetActive(true);

    world.Get<ThemeLook>().Apply(theme);
    return s;
}

}  // namespace Zorvan::Content::Art
