/*
 * Dresses pick-ups with a model that turns and bobs over a still shadow. Dress hangs the model and
 * the shadow on separate children of the pick-up and puts a Spinner on the model alone, so the
 * root, and whatever else is on it, stays put. The meshes are made on first use and shared by
 * later pick-ups. Spinner works its pose out from the clock and a phase fixed at start, and does
 * not add up steps, so skipped frames leave no drift.
 */
#include "content/art/pickup_look.h"

#include <cmath>
#include <numbers>

#include "content/art/art_materials.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec3;
using engine::meshes::box;
using engine::meshes::cylinder;
using kit::C;

// A coin standing up (faces along Z): a rim, a raised centre and an embossed bar.
MeshData CoinMesh() {
    MeshData mesh;
    // The cylinders are tipped by 90 degrees so that their flat ends face along Z. The depths of
    // 0.12, 0.16 and 0.2 let each inner piece stand 0.02 proud of the one around it on both faces.
    kit::Add(mesh, cylinder(0.46f, 0.12f, 16, C(Colors::kGoldDark)), Vec3(0.f), {90.f, 0.f, 0.f});
    kit::Add(mesh, cylinder(0.36f, 0.16f, 16, C(Colors::kGold)), Vec3(0.f), {90.f, 0.f, 0.f});
    kit::Add(mesh, box({0.1f, 0.38f, 0.2f}, C(Colors::kGoldDark)), Vec3(0.f));
    return mesh;
}

// A key: a ring of eight blocks, a shaft and two teeth.
MeshData KeyMesh() {
    MeshData mesh;
    const engine::Vec4 key = C(Colors::kKey);
    const engine::Vec4 dark = C(Colors::kKeyDark);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.f;
        const float r = 0.22f;
        const float rad = a * std::numbers::pi_v<float> / 180.f;
        // The extra 90 degrees lay the long side of each block along the ring. Block 2 sits at 90
        // degrees, straight above the ring's centre at y = 0.52, and is turned by 180, so its long
        // side runs along X.
        kit::Add(mesh, box({0.18f, 0.09f, 0.12f}, key), {std::cos(rad) * r, 0.3f + std::sin(rad) * r, 0.f},
                 {0.f, 0.f, a + 90.f});
    }
    // The shaft spans y from -0.49 to 0.13 and so overlaps the lowest ring block, centred at 0.08,
    // leaving no gap.
    kit::Add(mesh, box({0.11f, 0.62f, 0.11f}, key), {0.f, -0.18f, 0.f});
    kit::Add(mesh, box({0.22f, 0.09f, 0.1f}, dark), {0.13f, -0.42f, 0.f});
    kit::Add(mesh, box({0.16f, 0.09f, 0.1f}, dark), {0.1f, -0.24f, 0.f});
    return mesh;
}

engine::MeshRenderer& Dress(engine::Object& root, const std::shared_ptr<const MeshData>& mesh,
                            const std::shared_ptr<engine::Material>& material, const PickupLookSpec& spec,
                            float shadowSize) {
    const ArtMaterials& materials = root.world().Get<ArtMaterials>();
    engine::Object& model = kit::Child(root, "Look");
    engine::MeshRenderer& r = kit::AddRenderer(model, mesh, material);
    auto& spin = model.AddComponent<Spinner>();
    spin.degreesPerSecond = spec.spinSpeed;
    spin.bobHeight = spec.bobHeight;
    spin.bobPerSecond = 1.f / 1.6f;
    spin.staggered = true;
    if (spec.groundBelow > 0.f) {
        static const std::shared_ptr<const MeshData> blob = kit::Share(kit::Blob(1.f, 1.f, 0.35f));
        // The shadow floats 0.03 above the road so that the two surfaces do not flicker through
        // each other. With groundBelow at 1 it lies at y = -0.97. The blob has radius 1, which
        // makes shadowSize its radius.
        engine::Object& shadow = kit::Child(root, "Shadow", {0.f, -spec.groundBelow + 0.03f, 0.f});
        shadow.transform().SetLocalScale(Vec3(shadowSize));
        kit::AddRenderer(shadow, blob, materials.shadow());
    }
    return r;
}

}  // namespace

engine::MeshRenderer& AddCoinLook(engine::Object& coin, const PickupLookSpec& spec) {
    static const std::shared_ptr<const MeshData> mesh = kit::Share(CoinMesh());
    return Dress(coin, mesh, coin.world().Get<ArtMaterials>().gold(), spec, 0.5f);
}

engine::MeshRenderer& AddKeyLook(engine::Object& key, const PickupLookSpec& spec) {
    static const std::shared_ptr<const MeshData> mesh = kit::Share(KeyMesh());
    return Dress(key, mesh, key.world().Get<ArtMaterials>().keyGlow(), spec, 0.45f);
}

void Spinner::OnStart() {
    // The bob is laid around this position and overwrites the local one, so the object must be
    // placed before it starts. The phase comes from world x and z in tenths of a unit: objects
    // that round to the same pair move in step.
    rest_ = transform().localPosition();
    if (staggered) {
        const Vec3 p = transform().position();
        phase_ = kit::Hash01(static_cast<std::uint32_t>(std::lround(p.x * 10.f)),
                             static_cast<std::uint32_t>(std::lround(p.z * 10.f)));
    }
    angle_ = phase_ * 360.f;
}

void Spinner::OnFrame() {
    if (!renderer_) {
        renderer_ =
            engine::Ref<engine::MeshRenderer>(object().GetComponentInChildren<engine::MeshRenderer>());
    }
    const std::int64_t frame = time().frameCount;
    // In frame 100 a model last seen in frame 99 still moves, and one last seen in 98 is skipped.
    // Without a renderer to ask, the pose is updated every frame.
    if (renderer_ && renderer_->lastSeenFrame() < frame - 1) {
        return;
    }
    // Whole turns taken off in double precision, so a long session keeps its float angle exact.
    const double t = time().time;
    // With phase 0.25 and 140 degrees per second, 10 seconds make about 4.139 turns, and the
    // fraction left gives 50 degrees. Taking the floor also keeps the angle from going negative
    // when the speed is.
    const double turns = phase_ + degreesPerSecond * t / 360.0;
    angle_ = static_cast<float>((turns - std::floor(turns)) * 360.0);
    transform().SetLocalRotation(engine::AngleAxis(angle_, engine::kUp));
    if (bobHeight > 0.f) {
        const double bobs = t * bobPerSecond + phase_;
        const float s =
            std::sin(static_cast<float>(bobs - std::floor(bobs)) * 2.f * std::numbers::pi_v<float>);
        transform().SetLocalPosition(rest_ + Vec3(0.f, bobHeight * s, 0.f));
    }
}

}  // namespace Zorvan::Content::Art
