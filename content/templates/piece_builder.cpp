/*
 * Turns triangle meshes made along the centreline into colliders and flat-coloured models, and
 * places trigger boxes. SideWalls gathers its walls through Append, and the result can go to both
 * ToCollision and TrianglesShape. SpansOutside works out which stretches remain for such walls.
 */
#include "content/templates/piece_builder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "content/templates/layers.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

std::shared_ptr<const engine::CollisionMesh> ToCollision(TriangleMesh mesh) {
    return std::make_shared<const engine::CollisionMesh>(std::move(mesh.vertices), std::move(mesh.indices));
}

std::shared_ptr<const ModelShape> TrianglesShape(const TriangleMesh& mesh, engine::Color color) {
    ShapePart part;
    part.kind = ShapeKind::Triangles;
    part.color = color;
    part.vertices = mesh.vertices;
    part.indices = mesh.indices;
    return SinglePart(std::move(part));
}

void Append(TriangleMesh& into, const TriangleMesh& more) {
    // Taken before the insert, while it is still the index of the first added vertex: with 4
    // vertices present, index 0 becomes 4.
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), more.vertices.begin(), more.vertices.end());
    for (std::uint32_t i : more.indices) {
        into.indices.push_back(base + i);
    }
}

TriangleMesh SideWalls(const Centerline& line, float from, float to, Sides sides, float height,
                       float thickness) {
    TriangleMesh mesh;
    if (sides.left) {
        Append(mesh, WallMesh(line, from, to, -1.f, height, thickness));
    }
    if (sides.right) {
        Append(mesh, WallMesh(line, from, to, 1.f, height, thickness));
    }
    return mesh;
}

std::vector<std::pair<float, float>> SpansOutside(float from, float to,
                                                  std::vector<std::pair<float, float>> taken) {
    // Ordered by start, one forward sweep handles overlapping spans: 0 to 100 without (40, 60),
    // (50, 55) and (90, 120) gives (0, 40) and (60, 90).
    std::sort(taken.begin(), taken.end());
    std::vector<std::pair<float, float>> out;
    float at = from;
    for (const auto& [a, b] : taken) {
        // A span starting at or past the end must not count, or the gap before it would run beyond
        // `to`.
        if (b <= at || a >= to) {
            continue;
        }
        if (a > at) {
            out.emplace_back(at, a);
        }
        at = std::max(at, b);
    }
    if (at < to) {
        out.emplace_back(at, to);
    }
    return out;
}

engine::BoxCollider& AddStandingTrigger(engine::Object& parent, std::string name, engine::Vec3 position,
                                        engine::Quat rotation, engine::Vec3 size) {
    engine::Object& object = parent.world().CreateObject(std::move(name), &parent);
    object.SetLayer(Layers::kTriggers);
    // Position and rotation are relative to the parent, not the world.
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    // A height of 6 puts the centre at 3, so the box spans 0 to 6.
    box.SetCenter({0.f, size.y * 0.5f, 0.f});
    box.SetTrigger(true);
    return box;
}

}  // namespace Zorvan::Content
