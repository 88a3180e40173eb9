/*
 * Turns a model description into a single mesh that can be shared. The parts are walked in order:
 * each is built in its own space with its dimensions already in the vertices, then appended with
 * its position and rotation. No scale is passed for that reason. A description without parts still
 * yields a mesh, an empty one, and not null.
 */
#include "content/art/model_shape_mesh.h"

#include "content/art/mesh_kit.h"
#include "content/art/palette.h"
#include "content/model/road_strip.h"
#include "engine/render/mesh_builders.h"

namespace Zorvan::Content::Art {

namespace {

// Sizes are full extents, so round shapes halve them to get a radius. A kind that matches no case
// falls through to an empty mesh, which adds nothing to the model.
engine::MeshData PartMesh(const ShapePart& part) {
    namespace m = engine::meshes;
    const engine::Vec4 color = part.color.vec();
    switch (part.kind) {
        case ShapeKind::Box:
            return m::box(part.size, color);
        case ShapeKind::RoundedBox:
            return m::roundedBox(part.size, part.radius, 2, color);
        case ShapeKind::Cylinder:
            return m::cylinder(part.size.x * 0.5f, part.size.y, 12, color);
        // The width comes from size.x and the diameter from size.y. A wheel 0.1 wide and 0.8
        // across gets radius 0.4, rim 0.24, hub 0.08 and an inset of 0.025, since a quarter of the
        // width is below the 0.05 cap.
        case ShapeKind::Wheel: {
            m::WheelDesc d;
            d.width = part.size.x;
            d.radius = part.size.y * 0.5f;
            d.rimRadius = d.radius * 0.6f;
            d.hubRadius = d.radius * 0.2f;
            d.rimInset = std::min(0.05f, d.width * 0.25f);
            d.sides = 12;
            d.tyreColor = color;
            d.rimColor = kit::C(Colors::kRim);
            d.hubColor = kit::C(Colors::kHub);
            return m::wheel(d);
        }
        case ShapeKind::Ramp:
            return m::ramp(part.size, color);
        case ShapeKind::Sphere:
            return m::sphere(part.size.x * 0.5f, 1, color);
        case ShapeKind::Cone:
            return kit::Cone(part.size.x * 0.5f, part.size.y, 10, color);
        case ShapeKind::Blob:
            // Only the alpha of the part's colour counts here, because Blob writes black vertices.
            return kit::Blob(part.size.x * 0.5f, part.size.z * 0.5f, part.color.a);
        case ShapeKind::RoadStrip: {
            // The strip is coloured from the palette, and the part's own colour is not used.
            Content::RoadStripDesc desc;
            for (const PathPoint& p : part.road) {
                desc.points.push_back({p.position, p.width, p.bank});
            }
            desc.roadColor = kit::C(Colors::kAsphalt);
            desc.kerbColorA = kit::C(Colors::kKerbRed);
            desc.kerbColorB = kit::C(Colors::kKerbWhite);
            desc.markingColor = kit::C(Colors::kMarking);
            desc.sideColor = kit::C(Colors::kRoadSide);
            return std::move(Content::BuildRoadStrip(desc).mesh);
        }
        case ShapeKind::Triangles: {
            engine::MeshData mesh;
            // Leftover indices that do not fill a triple are dropped: seven indices give two
            // triangles. An index past the end of the vertices reads as the origin, so a bad
            // description bends the shape and does not read out of bounds.
            for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
                const auto at = [&](std::size_t k) {
                    const std::uint32_t index = part.indices[k];
                    return index < part.vertices.size() ? part.vertices[index] : engine::Vec3(0.f);
                };
                m::AddFlatTriangle(mesh, at(i), at(i + 1), at(i + 2), color);
            }
            return mesh;
        }
    }
    return {};
}

}  // namespace

std::shared_ptr<const engine::MeshData> MeshFromModelShape(const ModelShape& shape) {
    engine::MeshData mesh;
    for (const ShapePart& part : shape.parts) {
        kit::Add(mesh, PartMesh(part), part.position, part.rotation);
    }
    return kit::Share(std::move(mesh));
}

}  // namespace Zorvan::Content::Art
