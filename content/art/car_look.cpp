/*
 * Builds the car from boxes and quads with fixed measurements and hangs it on the car object as
 * child renderers. The body merges into one vertex-coloured mesh; the rear lights stay apart
 * because their glow changes while the game runs. Each wheel object gets a tyre child whose
 * WheelSpinner compares its world position from frame to frame and turns the distance into a roll
 * angle, so nothing has to tell the wheels the car's speed.
 */
#include "content/art/car_look.h"

#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>

#include "content/art/art_materials.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/view/model_renderer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec3;
using engine::meshes::AddFlatQuad;
using kit::C;

// The cabin: a trapezoid prism, glass all round under a painted roof.
void AddCabin(MeshData& mesh, engine::Vec4 paint) {
    // Each quad's last argument points out of the cabin. The two side windows list their corners
    // in mirrored order, so the winding alone does not tell which side is outside.
    const engine::Vec4 glass = C(Colors::kGlass);
    const float y0 = 0.97f;
    const float y1 = 1.55f;
    const float xb = 0.8f;
    const float xt = 0.68f;
    const float zbf = 0.95f;   // bottom front (foot of the windscreen)
    const float zbr = -0.45f;  // bottom rear
    const float ztf = 0.32f;
    const float ztr = -0.36f;
    const Vec3 bfl(-xb, y0, zbf), bfr(xb, y0, zbf), brl(-xb, y0, zbr), brr(xb, y0, zbr);
    const Vec3 tfl(-xt, y1, ztf), tfr(xt, y1, ztf), trl(-xt, y1, ztr), trr(xt, y1, ztr);
    AddFlatQuad(mesh, tfl, tfr, trr, trl, paint, {0, 1, 0});
    AddFlatQuad(mesh, bfl, tfl, tfr, bfr, glass, {0, 0.6f, 1});
    AddFlatQuad(mesh, brl, trl, trr, brr, glass, {0, 0.2f, -1});
    AddFlatQuad(mesh, brl, trl, tfl, bfl, glass, {-1, 0.2f, 0});
    AddFlatQuad(mesh, brr, trr, tfr, bfr, glass, {1, 0.2f, 0});
    // Pillars between windscreen and side windows, and a shine on the windscreen.
    for (float s : {-1.f, 1.f}) {
        // The pillar sits at the middle of the windscreen's side edge and leans with it: the glass
        // runs back 0.63 over a rise of 0.58, and atan(0.63 / 0.58) is about 47 degrees. Change
        // the cabin corners and these numbers, and those of the shine below, must follow.
        kit::Add(mesh, engine::meshes::box({0.07f, 0.72f, 0.07f}, paint), {s * 0.74f, 1.26f, 0.64f},
                 {-47.f, 0.f, s * 7.f});
        kit::Add(mesh, engine::meshes::box({0.07f, 0.6f, 0.07f}, paint), {s * 0.75f, 1.26f, -0.41f});
    }
    kit::Add(mesh, engine::meshes::box({0.12f, 0.5f, 0.012f}, C(Colors::kGlassShine)), {-0.32f, 1.27f, 0.64f},
             {-47.f, 0.f, 0.f});
    kit::Add(mesh, engine::meshes::box({0.06f, 0.5f, 0.012f}, C(Colors::kGlassShine)), {-0.16f, 1.27f, 0.64f},
             {-47.f, 0.f, 0.f});
}

MeshData BodyMesh(const CarLookSpec& spec) {
    using engine::meshes::box;
    const engine::Vec4 paint = C(spec.paint);
    const engine::Vec4 shade(spec.paint.r * 0.78f, spec.paint.g * 0.78f, spec.paint.b * 0.78f, 1.f);
    const engine::Vec4 trim = C(Colors::kTrim);
    MeshData mesh;
    // The top of this box is at 0.72 + 0.25 = 0.97, the height at which the cabin, the hood
    // stripes and the bed floor start.
    kit::Add(mesh, engine::meshes::roundedBox({1.76f, 0.5f, 3.9f}, 0.14f, 2, paint), {0.f, 0.72f, 0.05f});
    // A darker skirt band makes the body read as two tones, like a toy.
    kit::Add(mesh, box({1.78f, 0.12f, 3.6f}, shade), {0.f, 0.53f, 0.05f});
    AddCabin(mesh, paint);
    // Bumpers, grille and lamps.
    kit::Add(mesh, engine::meshes::roundedBox({1.86f, 0.2f, 0.24f}, 0.06f, 1, trim), {0.f, 0.56f, 2.0f});
    kit::Add(mesh, engine::meshes::roundedBox({1.86f, 0.2f, 0.24f}, 0.06f, 1, trim), {0.f, 0.56f, -1.9f});
    kit::Add(mesh, box({0.64f, 0.14f, 0.04f}, trim), {0.f, 0.8f, 2.0f});
    for (float s : {-1.f, 1.f}) {
        kit::Add(mesh, box({0.34f, 0.14f, 0.05f}, C(Colors::kHeadlight)), {s * 0.56f, 0.82f, 1.99f});
        kit::Add(mesh, box({0.09f, 0.08f, 0.16f}, trim), {s * 0.93f, 1.1f, 0.86f});  // mirrors
    }
    // Racing stripes over the hood and the roof.
    for (float s : {-1.f, 1.f}) {
        // The stripe is 0.012 thick and centred just above the hood at 0.97, so its top stands
        // clear of the paint instead of flickering with it.
        kit::Add(mesh, box({0.16f, 0.012f, 0.98f}, C(spec.stripe)), {s * 0.14f, 0.975f, 1.45f});
        kit::Add(mesh, box({0.16f, 0.012f, 0.66f}, C(spec.stripe)), {s * 0.14f, 1.556f, -0.02f});
    }
    // The bed: a dark floor, side walls and a tailgate.
    kit::Add(mesh, box({1.56f, 0.03f, 1.38f}, trim), {0.f, 0.985f, -1.2f});
    for (float s : {-1.f, 1.f}) {
        kit::Add(mesh, box({0.08f, 0.24f, 1.46f}, paint), {s * 0.84f, 1.09f, -1.2f});
        // Dark wheel arches over each wheel.
        for (float z : {spec.frontAxle, spec.rearAxle}) {
            // With the default radius of 0.36 the arch's underside is at 0.73, just over the
            // tyre's top at 0.72. A radius above 0.37 pushes the tyre up into the arch.
            kit::Add(mesh, box({0.06f, 0.1f, 0.95f}, trim), {s * 0.89f, spec.wheelRadius + 0.42f, z});
        }
    }
    kit::Add(mesh, box({1.76f, 0.24f, 0.08f}, paint), {0.f, 1.09f, -1.91f});
    return mesh;
}

MeshData RearLightMesh() {
    MeshData mesh;
    for (float s : {-1.f, 1.f}) {
        kit::Add(mesh, engine::meshes::box({0.32f, 0.15f, 0.05f}, C(Colors::kRearLight)),
                 {s * 0.62f, 0.82f, -1.985f});
    }
    return mesh;
}

MeshData TyreMesh(float radius) {
    engine::meshes::WheelDesc d;
    d.radius = radius;
    d.width = 0.3f;
    d.rimRadius = radius * 0.6f;
    d.hubRadius = radius * 0.2f;
    d.rimInset = 0.05f;
    d.sides = 12;
    d.tyreColor = C(Colors::kTyre);
    d.rimColor = C(Colors::kRim);
    d.hubColor = C(Colors::kHub);
    return engine::meshes::wheel(d);
}

MeshData CrateMesh(Vec3 size) {
    using engine::meshes::box;
    MeshData mesh;
    kit::Add(mesh, box(size, C(Colors::kPlank)), Vec3(0.f));
    // The bands are 4% wider than the crate, so they stand out from its sides instead of sharing
    // their planes.
    const Vec3 band(size.x * 1.04f, size.y * 0.16f, size.z * 1.04f);
    kit::Add(mesh, box(band, C(Colors::kPlankDark)), {0.f, size.y * 0.34f, 0.f});
    kit::Add(mesh, box(band, C(Colors::kPlankDark)), {0.f, -size.y * 0.34f, 0.f});
    return mesh;
}

}  // namespace

CarLook AddCarLook(engine::Object& car, const CarLookSpec& spec) {
    const ArtMaterials& materials = car.world().Get<ArtMaterials>();
    CarLook look;
    engine::Object& bodyObject = kit::Child(car, "Body Look");
    look.body = &kit::AddRenderer(bodyObject, kit::Share(BodyMesh(spec)), materials.lit());

    engine::Object& lights = kit::Child(car, "RearLights");
    // This mesh depends on nothing in the spec, so one copy serves every car; the body and tyre
    // meshes are built again on each call.
    static const std::shared_ptr<const MeshData> rearLights = kit::Share(RearLightMesh());
    look.rearLights = &kit::AddRenderer(lights, rearLights, materials.lamp());
    // This writes to the renderer's own copy of the material. Setting the colour on the shared
    // lamp material would light up the other cars too. Black means the lights start off.
    look.rearLights->material()->SetColor("_EmissionColor", {0.f, 0.f, 0.f, 1.f});
    auto& model = lights.AddComponent<ModelRenderer>();
    model.sharedMaterial = MaterialValues::Named("car_paint");
    look.rearLightModel = &model;

    const std::shared_ptr<const MeshData> tyre = kit::Share(TyreMesh(spec.wheelRadius));
    const std::array<Vec3, 4> axles{Vec3(-spec.trackHalf, spec.wheelRadius, spec.frontAxle),
                                    Vec3(spec.trackHalf, spec.wheelRadius, spec.frontAxle),
                                    Vec3(-spec.trackHalf, spec.wheelRadius, spec.rearAxle),
                                    Vec3(spec.trackHalf, spec.wheelRadius, spec.rearAxle)};
    static constexpr std::array<const char*, 4> kNames{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (std::size_t i = 0; i < 4; ++i) {
        // The axle position is used only for a wheel created here. A wheel passed in stays where
        // it is, so its place should agree with the spec, which also positions the arches.
        engine::Object* wheel = spec.wheels[i] ? spec.wheels[i] : &kit::Child(car, kNames[i], axles[i]);
        // The spin goes on a child because WheelSpinner overwrites its object's local rotation and
        // takes the rolling direction from the parent, which must not spin itself.
        engine::Object& tyreObject = kit::Child(*wheel, "Tyre");
        kit::AddRenderer(tyreObject, tyre, materials.lit());
        tyreObject.AddComponent<WheelSpinner>().radius = spec.wheelRadius;
        look.wheels[i] = wheel;
    }

    // The bed floor is centred at 0.985 and 0.03 thick, so its top is at 1.0.
    look.loadMount = {0.f, 1.0f, -1.2f};
    if (spec.load) {
        const Vec3 size(0.56f);
        // The height of 0.28 is half a crate, which rests it on the bed floor. The sideways offset
        // also sets the yaw, -7.2 and 7.2 degrees, so the two do not look lined up.
        for (const Vec3& at : {Vec3(-0.36f, 0.28f, 0.25f), Vec3(0.36f, 0.28f, -0.3f)}) {
            engine::Object& crate = kit::Child(car, "Crate Look", look.loadMount + at);
            crate.transform().SetLocalEulerAngles({0.f, at.x * 20.f, 0.f});
            AddCrateLook(crate, size);
        }
    }
    if (spec.shadow) {
        static const std::shared_ptr<const MeshData> blob = kit::Share(kit::Blob(1.25f, 2.3f, 0.42f));
        engine::Object& shadow = kit::Child(car, "Shadow", {0.f, 0.03f, 0.f});
        kit::AddRenderer(shadow, blob, materials.shadow());
    }
    return look;
}

engine::MeshRenderer& AddCrateLook(engine::Object& crate, Vec3 size) {
    return kit::AddRenderer(crate, kit::Share(CrateMesh(size)), crate.world().Get<ArtMaterials>().lit());
}

void WheelSpinner::OnEnable() {
    // Starting from the current position keeps any movement made while disabled from counting as
    // rolling.
    last_ = transform().position();
}

void WheelSpinner::OnLateFrame() {
    const Vec3 now = transform().position();
    const engine::Transform* parent = transform().parent();
    const Vec3 forward = parent ? parent->forward() : engine::kForward;
    // Only movement along the parent's forward counts: sliding sideways or falling straight down
    // does not turn the wheel, and reversing gives a negative distance that rolls it back.
    const float travelled = glm::dot(now - last_, forward);
    // Stored before the early return, so distance covered while the radius is unusable is dropped
    // and not added up into one big turn later.
    last_ = now;
    if (radius <= 0.f || travelled == 0.f) {
        return;
    }
    // Rolling forward turns the top of the wheel forward: +Y towards +Z, a positive
    // angle about +X in the engine's left-handed convention.
    angle_ = std::fmod(angle_ + travelled / radius * 180.f / std::numbers::pi_v<float>, 360.f);
    // The rotation is set from the running angle, not added to the last one, so errors do not
    // build up. Travelling 0.36 on a radius of 0.36 adds one radian, about 57.3 degrees.
    transform().SetLocalRotation(engine::AngleAxis(angle_, engine::kRight));
}

}  // namespace Zorvan::Content::Art
