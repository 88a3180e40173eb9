/*
 * Dresses a police car and drives its two beacons from one point light. AddPoliceCarLook hangs the
 * body, beacons, light and shadow on children of the car, then gives the car a BeaconFlasher that
 * refers to the beacon renderers and the light. From then on the light's intensity is the control
 * value: each late frame the flasher reads it, splits the glow between red and blue by the clock,
 * and writes the colour of the current turn back to the light.
 */
#include "content/art/police_look.h"

#include <algorithm>
#include <cmath>

#include "content/art/art_materials.h"
#include "content/art/car_look.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/render/light_component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/view/light_source.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec3;
using engine::meshes::box;
using engine::meshes::roundedBox;
using kit::C;

MeshData PoliceBody() {
    const engine::Vec4 white = C(Colors::kPoliceWhite);
    const engine::Vec4 blue = C(Colors::kPoliceBlue);
    const engine::Vec4 trim = C(Colors::kTrim);
    const engine::Vec4 glass = C(Colors::kGlass);
    MeshData mesh;
    kit::Add(mesh, roundedBox({1.84f, 0.56f, 4.1f}, 0.16f, 2, white), {0.f, 0.74f, 0.f});
    // The band is 0.03 wider than the body and so stands out 0.015 on each side. Equal widths
    // would put both surfaces in one plane and make them flicker.
    kit::Add(mesh, box({1.87f, 0.2f, 2.4f}, blue), {0.f, 0.76f, -0.1f});
    kit::Add(mesh, roundedBox({1.56f, 0.5f, 2.0f}, 0.12f, 1, glass), {0.f, 1.24f, -0.25f});
    kit::Add(mesh, roundedBox({1.6f, 0.08f, 1.8f}, 0.03f, 1, white), {0.f, 1.5f, -0.25f});
    kit::Add(mesh, box({1.92f, 0.2f, 0.24f}, trim), {0.f, 0.56f, 2.05f});
    kit::Add(mesh, box({1.92f, 0.2f, 0.24f}, trim), {0.f, 0.56f, -2.05f});
    kit::Add(mesh, box({1.1f, 0.1f, 0.36f}, trim), {0.f, 1.58f, -0.2f});  // light bar base
    for (float s : {-1.f, 1.f}) {
        // The lamps are centred on the body's end faces at z = 2.05 and -2.05, so half their
        // depth, 0.025, shows.
        kit::Add(mesh, box({0.34f, 0.13f, 0.05f}, C(Colors::kHeadlight)), {s * 0.58f, 0.86f, 2.05f});
        kit::Add(mesh, box({0.34f, 0.13f, 0.05f}, C(Colors::kRearLight)), {s * 0.62f, 0.86f, -2.05f});
    }
    engine::meshes::WheelDesc wheel;
    wheel.radius = 0.36f;
    wheel.width = 0.28f;
    wheel.rimRadius = 0.22f;
    wheel.sides = 12;
    wheel.tyreColor = C(Colors::kTyre);
    wheel.rimColor = C(Colors::kRim);
    for (float x : {-0.84f, 0.84f}) {
        for (float z : {1.3f, -1.3f}) {
            // The height of the wheel centre equals the wheel radius, which puts the tyres on y =
            // 0. Change both together.
            kit::Add(mesh, engine::meshes::wheel(wheel), {x, 0.36f, z});
        }
    }
    return mesh;
}

}  // namespace

PoliceLook AddPoliceCarLook(engine::Object& car) {
    const ArtMaterials& materials = car.world().Get<ArtMaterials>();
    PoliceLook look;
    static const std::shared_ptr<const MeshData> body = kit::Share(PoliceBody());
    look.body = &kit::AddRenderer(kit::Child(car, "Body Look"), body, materials.lit());

    // The mesh is plain white so that both beacons can share it; red and blue come from the colour
    // set on each renderer's material.
    static const std::shared_ptr<const MeshData> beacon =
        kit::Share(engine::meshes::roundedBox({0.42f, 0.16f, 0.28f}, 0.05f, 1, engine::Vec4(1.f)));
    auto makeBeacon = [&](const char* name, float x, const engine::Color& color) {
        engine::MeshRenderer& r =
            kit::AddRenderer(kit::Child(car, name, {x, 1.71f, -0.2f}), beacon, materials.beacon());
        // The colour is dimmed to 55 percent, and the added 0.45 brings the alpha of an opaque
        // colour back to 1.
        r.material()->SetColor("_Color", C(color) * 0.55f + engine::Vec4(0.f, 0.f, 0.f, 0.45f));
        return &r;
    };
    look.redBeacon = makeBeacon("Beacon Red", 0.28f, Colors::kBeaconRed);
    look.blueBeacon = makeBeacon("Beacon Blue", -0.28f, Colors::kBeaconBlue);

    // The light component and the light source beside it get the same kind, colour, range and zero
    // intensity, so copying one to the other changes nothing at the start. Keep the two sets of
    // values equal.
    engine::Object& lightObject = kit::Child(car, "Beacon Light", {0.f, 2.1f, -0.2f});
    auto& light = lightObject.AddComponent<engine::LightComponent>();
    light.type = engine::LightType::Point;
    light.color = Colors::kBeaconBlue;
    light.range = 9.f;
    light.intensity = 0.f;
    look.light = &light;
    auto& source = lightObject.AddComponent<LightSource>();
    source.kind = LightKind::Point;
    source.color = Colors::kBeaconBlue;
    source.range = 9.f;
    source.intensity = 0.f;
    look.lightSource = &source;

    auto& flasher = car.AddComponent<BeaconFlasher>();
    flasher.red = look.redBeacon;
    flasher.blue = look.blueBeacon;
    flasher.light = look.light;

    // The radii reach 0.38 past the body's sides and 0.35 past its ends, so the soft edge shows
    // around the car.
    static const std::shared_ptr<const MeshData> blob = kit::Share(kit::Blob(1.3f, 2.4f, 0.42f));
    kit::AddRenderer(kit::Child(car, "Shadow", {0.f, 0.03f, 0.f}), blob, materials.shadow());
    return look;
}

void BeaconFlasher::OnLateFrame() {
    engine::LightComponent* l = light.get();
    // An intensity of 2.5 against a full 5 gives 0.5, so the lit beacon glows at 0.6 and the other
    // at 0.05. The floor on the divisor covers a full intensity of zero, and a missing light gives
    // strength 0, which turns both beacons dark.
    const float strength = l ? std::clamp(l->intensity / std::max(fullIntensity, 1e-3f), 0.f, 1.f) : 0.f;
    // With a period of 0.5, second 10.3 is 0.3 into its cycle, a phase of 0.6, so it is blue's
    // turn.
    const float phase = std::fmod(static_cast<float>(time().time), std::max(period, 1e-3f)) / period;
    const bool redTurn = phase < 0.5f;
    auto glow = [&](const engine::Ref<engine::MeshRenderer>& r, const engine::Color& c, bool on) {
        if (engine::MeshRenderer* renderer = r.get()) {
            const float k = on ? strength * 1.2f : strength * 0.1f;
            renderer->material()->SetColor("_EmissionColor", {c.r * k, c.g * k, c.b * k, 1.f});
        }
    };
    glow(red, Colors::kBeaconRed, redTurn);
    glow(blue, Colors::kBeaconBlue, !redTurn);
    if (l != nullptr) {
        // The flasher sets this colour each late frame, so a colour given to the light elsewhere
        // does not last while it runs.
        l->color = redTurn ? Colors::kBeaconRed : Colors::kBeaconBlue;
    }
}

}  // namespace Zorvan::Content::Art
