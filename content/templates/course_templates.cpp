/*
 * Builds solids, jump zones and end volumes from meshes, sizes and settings worked out by the
 * caller. Both volume builders put a trigger box on the root, add the gameplay component with its
 * settings, attach any model and finally set the layer of the whole tree. The shape helpers scale
 * their parts to the volume, so those models carry the size in their names.
 */
#include "content/templates/course_templates.h"

#include <cstdio>

#include "content/templates/layers.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/level_end_trigger.h"
#include "game/objects/jump_zone.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// Sizes that agree to two decimals get the same name: 8 by 2 by 4.5 gives
// "jump/arrows-8.00x2.00x4.50". Text too long for the buffer is cut.
std::string SizedName(const char* base, const Vec3& size) {
    char name[96];
    std::snprintf(name, sizeof(name), "%s-%.2fx%.2fx%.2f", base, size.x, size.y, size.z);
    return name;
}

engine::BoxCollider& AddTriggerBox(engine::Object& root, const Vec3& size) {
    auto& box = root.AddComponent<engine::BoxCollider>();
    // Raised by half the height so that the bottom rests on the root: a height of 3 puts the
    // centre at 1.5.
    box.SetCenter({0.f, size.y * 0.5f, 0.f});
    box.SetSize(size);
    box.SetTrigger(true);
    return box;
}

// Chevrons on the ramp's top pointing the way to jump.
std::shared_ptr<const ModelShape> JumpArrows(const Vec3& size) {
    auto s = std::make_shared<ModelShape>();
    const float w = size.x * 0.3f;
    for (int i = 0; i < 2; ++i) {
        // A length of 4 puts the two chevrons at -0.9 and 0.9.
        const float z = (static_cast<float>(i) - 0.5f) * size.z * 0.45f;
        // The two bars are turned 40 degrees opposite ways. Half a turned bar reaches about 0.38w
        // sideways while its centre is 0.35w out, so they overlap in the middle.
        s->parts.push_back(Part(ShapeKind::Box, {w, 0.04f, 0.35f}, {-w * 0.35f, 0.03f, z},
                                Palette::kJumpArrow, {0.f, 40.f, 0.f}));
        s->parts.push_back(Part(ShapeKind::Box, {w, 0.04f, 0.35f}, {w * 0.35f, 0.03f, z}, Palette::kJumpArrow,
                                {0.f, -40.f, 0.f}));
    }
    return s;
}

std::shared_ptr<const ModelShape> FinishArch(const Vec3& size) {
    auto s = std::make_shared<ModelShape>();
    const float half = size.x * 0.5f;
    const float h = size.y;
    s->parts = {Part(ShapeKind::Box, {0.4f, h, 0.4f}, {-half, h * 0.5f, 0.f}, Palette::kFinish),
                Part(ShapeKind::Box, {0.4f, h, 0.4f}, {half, h * 0.5f, 0.f}, Palette::kFinish)};
    // A chequered banner across the top.
    constexpr int kSquares = 10;
    const float square = size.x / kSquares;
    for (int i = 0; i < kSquares; ++i) {
        for (int row = 0; row < 2; ++row) {
            const engine::Color c = (i + row) % 2 == 0 ? Palette::kFinish : Palette::kFinishDark;
            // The rows are centred at h - 0.25 and h - 0.7, exactly one square height apart, so
            // they meet without overlapping. A width of 8 gives squares 0.8 wide, centred from
            // -3.6 to 3.6.
            s->parts.push_back(
                Part(ShapeKind::Box, {square, 0.45f, 0.15f},
                     {-half + square * (static_cast<float>(i) + 0.5f), h - 0.25f - 0.45f * row, 0.f}, c));
        }
    }
    // The line on the road.
    for (int i = 0; i < kSquares; ++i) {
        const engine::Color c = i % 2 == 0 ? Palette::kFinish : Palette::kFinishDark;
        // The underside is 0.005 above the root, which keeps it from sharing a plane with the road
        // and flickering.
        s->parts.push_back(Part(ShapeKind::Box, {square, 0.03f, 1.f},
                                {-half + square * (static_cast<float>(i) + 0.5f), 0.02f, 0.f}, c));
    }
    return s;
}

std::shared_ptr<const ModelShape> Barrels(const Vec3& size) {
    auto s = std::make_shared<ModelShape>();
    // The barrels stand half the width apart and are at most 0.45 of it across, so a gap remains.
    // A volume 4 wide and 2 long gets barrels 0.9 across at x = -1 and 1.
    const float d = std::min(size.x, size.z) * 0.45f;
    for (float x : {-0.5f, 0.5f}) {
        s->parts.push_back(Part(ShapeKind::Cylinder, {d, size.y * 0.8f, d},
                                {x * size.x * 0.5f, size.y * 0.4f, 0.f}, Palette::kHazard));
        s->parts.push_back(Part(ShapeKind::Cylinder, {d * 1.02f, 0.12f, d * 1.02f},
                                {x * size.x * 0.5f, size.y * 0.55f, 0.f}, Palette::kSignYellow));
    }
    return s;
}

}  // namespace

void BuildSolid(engine::Object& root, int layer, std::shared_ptr<const engine::CollisionMesh> mesh,
                const std::string& modelName, const std::shared_ptr<const ModelShape>& shape) {
    root.SetLayer(layer);
    root.AddComponent<engine::MeshCollider>().SetMesh(std::move(mesh));
    // A null shape leaves a solid that collides but is not drawn.
    if (shape) {
        AddModel(root, "Model", modelName, shape);
    }
}

void BuildJumpZone(engine::Object& root, const JumpZoneDesc& zone, const Vec3& size) {
    AddTriggerBox(root, size);
    auto& jump = root.AddComponent<JumpZone>();
    jump.m_blastValue = zone.blastValue;
    jump.m_blastPosition = zone.blastPosition;
    jump.m_blastRange = zone.blastRange;
    jump.m_angularDrag = zone.angularDrag;
    jump.m_blastTorqueValue = zone.blastTorqueValue;
    AddModel(root, "Model", SizedName("jump/arrows", size), JumpArrows(size), "glow");
    // Comes last so that the model child made just above gets the layer too.
    root.SetLayerRecursively(Layers::kTriggers);
}

void BuildEndVolume(engine::Object& root, EndVolumeKind kind, bool blast, const Vec3& size) {
    AddTriggerBox(root, size);
    // Before the trigger, so the record is written when the trigger ends the run.
    root.AddComponent<EndVolumeInfo>().kind = kind;
    auto& end = root.AddComponent<LevelEndTrigger>();
    end.m_triggerWin = kind == EndVolumeKind::Finish;
    // A finish drops the blast flag, whatever the caller passes.
    end.m_blast = blast && kind != EndVolumeKind::Finish;
    if (kind == EndVolumeKind::Finish) {
        AddModel(root, "Model", SizedName("finish/arch", size), FinishArch(size));
    } else if (kind == EndVolumeKind::Hazard) {
        AddModel(root, "Model", SizedName("hazard/barrels", size), Barrels(size));
    }
    root.SetLayerRecursively(Layers::kTriggers);
}

}  // namespace Zorvan::Content
