/*
 * Builds the dashboard's parts from boxes, cylinders and spheres and hangs them as separate
 * objects under one parent. AddDashboardLook derives the positions and main radii from the half
 * extents of the view, while the helpers above it only make meshes around a local origin, which is
 * the pivot, with the front towards -Z. The steering wheel is placed first because the resizer's
 * two points are measured from its position.
 */
#include "content/art/dashboard_look.h"

#include <cmath>
#include <numbers>

#include "content/art/art_materials.h"
#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "game/camera/ui3d_resizer.h"

namespace Zorvan::Content::Art {

namespace {

using engine::MeshData;
using engine::Vec3;
using engine::meshes::box;
using engine::meshes::cylinder;
using kit::C;

constexpr float kPi = std::numbers::pi_v<float>;
// The speedometer's scale, matching the configuration's 240-degree arrow sweep.
constexpr float kArrowRest = -60.f;
constexpr float kArrowSweep = 240.f;

// A ring in the XY plane (facing -Z) of `segments` blocks.
void AddRing(MeshData& mesh, float radius, float thickness, float depth, int segments, engine::Vec4 color,
             float fromDegrees = 0.f, float toDegrees = 360.f) {
    const float span = (toDegrees - fromDegrees) / static_cast<float>(segments);
    // `span * kPi / 360` is half a block's angle in radians. For 18 blocks the chord is 2 * r *
    // sin(10 degrees) = 0.347 r, and the extra 8 percent makes neighbours overlap along the ring's
    // middle line.
    const float chord = 2.f * radius * std::sin(span * kPi / 360.f) * 1.08f;
    for (int i = 0; i < segments; ++i) {
        // The half step centres the block in its slice: the first of 18 sits at 10 degrees, not 0.
        // A further 90 degrees lays its long X side along the tangent.
        const float a = fromDegrees + (static_cast<float>(i) + 0.5f) * span;
        const float rad = a * kPi / 180.f;
        kit::Add(mesh, box({chord, thickness, depth}, color),
                 {std::cos(rad) * radius, std::sin(rad) * radius, 0.f}, {0.f, 0.f, a + 90.f});
    }
}

MeshData WheelMesh(float radius) {
    MeshData mesh;
    const engine::Vec4 dark = C(Colors::kDashDark);
    AddRing(mesh, radius, 0.12f, 0.12f, 18, dark);
    // A spoke is as long as the radius and centred halfway out, so it runs from the hub to the
    // middle of the rim.
    for (float a : {90.f, 210.f, 330.f}) {
        const float rad = a * kPi / 180.f;
        kit::Add(mesh, box({radius, 0.09f, 0.06f}, C(Colors::kDashMid)),
                 {std::cos(rad) * radius * 0.5f, std::sin(rad) * radius * 0.5f, 0.02f}, {0.f, 0.f, a});
    }
    kit::Add(mesh, cylinder(radius * 0.28f, 0.12f, 10, C(Colors::kDashMid)), Vec3(0.f), {90.f, 0.f, 0.f});
    // A marker at the top shows how far the wheel is turned.
    kit::Add(mesh, box({0.1f, 0.13f, 0.14f}, C(Colors::kDashAccent)), {0.f, radius, -0.01f});
    return mesh;
}

MeshData LeverMesh() {
    MeshData mesh;
    // Centred at half its height, so the foot of the stick lies on the pivot.
    kit::Add(mesh, box({0.09f, 0.7f, 0.08f}, C(Colors::kDashMid)), {0.f, 0.35f, 0.f});
    kit::Add(mesh, engine::meshes::sphere(0.15f, 1, C(Colors::kDashAccent)), {0.f, 0.72f, 0.f});
    return mesh;
}

MeshData LeverBaseMesh() {
    MeshData mesh;
    kit::Add(mesh, engine::meshes::roundedBox({0.5f, 0.24f, 0.3f}, 0.06f, 1, C(Colors::kDashDark)),
             {0.f, -0.04f, 0.05f});
    return mesh;
}

MeshData GaugeMesh(float radius) {
    MeshData mesh;
    kit::Add(mesh, cylinder(radius, 0.08f, 20, C(Colors::kDashDark)), {0.f, 0.f, 0.04f}, {90.f, 0.f, 0.f});
    // The lighter disc is smaller and 0.04 nearer the viewer, which leaves the dark one showing as
    // a rim. Its front lies at z = -0.04, where the ticks begin.
    kit::Add(mesh, cylinder(radius * 0.9f, 0.08f, 20, C(Colors::kDashLight)), {0.f, 0.f, 0.f},
             {90.f, 0.f, 0.f});
    // Ticks from the arrow's rest (lower right) round over the top to the left, where
    // the last ones are red: the game turns the arrow counter-clockwise as speed grows.
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks, 30 degrees apart: i = 0 gives -60, i = 2 gives 0, and the red ones, 7 and 8,
        // give 150 and 180. The box is long in Y, so `a - 90` lines it up with the radius.
        const float a = kArrowRest + static_cast<float>(i) * kArrowSweep / 8.f;
        const float rad = a * kPi / 180.f;
        const engine::Vec4 c = C(i >= 7 ? Colors::kDashAccent : Colors::kDashDark);
        kit::Add(mesh, box({0.03f, 0.09f, 0.02f}, c),
                 {std::cos(rad) * radius * 0.74f, std::sin(rad) * radius * 0.74f, -0.05f},
                 {0.f, 0.f, a - 90.f});
    }
    return mesh;
}

// At rest (zero speed) the arrow points to the lower right.
MeshData ArrowMesh(float length) {
    MeshData mesh;
    const float rad = kArrowRest * kPi / 180.f;
    // Centred at 0.45 of its length, not 0.5, the arrow keeps a short tail behind the pivot. The
    // rest angle is baked into the mesh, so an unrotated object shows zero speed.
    kit::Add(mesh, box({length, 0.05f, 0.02f}, C(Colors::kDashAccent)),
             {std::cos(rad) * length * 0.45f, std::sin(rad) * length * 0.45f, 0.f}, {0.f, 0.f, kArrowRest});
    kit::Add(mesh, cylinder(0.06f, 0.04f, 8, C(Colors::kDashDark)), Vec3(0.f), {90.f, 0.f, 0.f});
    return mesh;
}

}  // namespace

DashboardLook AddDashboardLook(engine::Object& dashboard, const DashboardLookSpec& spec) {
    const auto& unlit = dashboard.world().Get<ArtMaterials>().unlit();
    // Proportions of a 60-degree portrait view at `distance`.
    const float halfHeight = spec.distance * std::tan(30.f * kPi / 180.f);
    // At the default distance of 4 the half height is 4 * tan(30 degrees) = 2.31, the half width
    // 1.30 and the wheel's radius 0.47.
    const float halfWidth = halfHeight * 9.f / 16.f;
    const float wheelRadius = halfWidth * 0.36f;
    DashboardLook look;

    engine::Object& wheel =
        kit::Child(dashboard, "SteeringWheel",
                   {-halfWidth + wheelRadius * 1.15f, -halfHeight + wheelRadius * 1.2f, 0.f});
    kit::AddRenderer(wheel, kit::Share(WheelMesh(wheelRadius)), unlit);
    look.wheel = &wheel;

    const Vec3 leverAt(halfWidth - wheelRadius * 0.7f, -halfHeight + wheelRadius * 0.55f, 0.f);
    engine::Object& leverBase = kit::Child(dashboard, "LeverBase", leverAt);
    kit::AddRenderer(leverBase, kit::Share(LeverBaseMesh()), unlit);
    engine::Object& lever = kit::Child(dashboard, "Lever", leverAt);
    const float leverScale = wheelRadius / 0.45f;
    lever.transform().SetLocalScale(Vec3(leverScale));
    kit::AddRenderer(lever, kit::Share(LeverMesh()), unlit);
    look.lever = &lever;

    const float gaugeRadius = wheelRadius * 0.55f;
    const Vec3 gaugeAt(halfWidth * 0.12f, -halfHeight + gaugeRadius * 1.25f, 0.05f);
    engine::Object& gauge = kit::Child(dashboard, "Speedometer", gaugeAt);
    kit::AddRenderer(gauge, kit::Share(GaugeMesh(gaugeRadius)), unlit);
    // The ticks' front is 0.06 ahead of the gauge's origin, so an offset of 0.08 lets the arrow
    // sweep over them.
    engine::Object& arrow = kit::Child(dashboard, "SpeedArrow", gaugeAt + Vec3(0.f, 0.f, -0.08f));
    kit::AddRenderer(arrow, kit::Share(ArrowMesh(gaugeRadius * 0.8f)), unlit);
    look.speedArrow = &arrow;

    // Both points are children of the dashboard, not of the wheel: otherwise they would circle
    // with it and stop marking its left and lower edges.
    look.leftPoint = &kit::Child(dashboard, "LeftPoint",
                                 wheel.transform().localPosition() - Vec3(wheelRadius * 1.1f, 0.f, 0.f));
    look.downPoint = &kit::Child(dashboard, "DownPoint",
                                 wheel.transform().localPosition() - Vec3(0.f, wheelRadius * 1.1f, 0.f));
    if (spec.fitToScreen) {
        auto& resizer = dashboard.AddComponent<UI3DResizer>();
        resizer.m_leftPoint = look.leftPoint;
        resizer.m_downPoint = look.downPoint;
        look.resizer = &resizer;
    }
    return look;
}

}  // namespace Zorvan::Content::Art
