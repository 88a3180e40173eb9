// What the game's models look like, as plain descriptions the renderer turns into meshes.
//
// Templates give each visible object a ModelRenderer (game/view/model_renderer.h) whose
// `mesh` names an entry of this catalog, and a material by name ("lit", "car_paint",
// "glow"). A model is a list of parts, each a primitive of the procedural mesh builders
// (sizes as full extents, centred on the part's position unless the kind says
// otherwise), a road strip through centreline samples, or explicit triangles. Parts carry
// vertex colours; the material's "_Color" tints them. Nothing here needs a GL context.
//
// The catalog is a world service filled by the templates as they build, so it always
// holds the models of what exists:
//   auto& models = world.Get<ModelCatalog>();
//   if (const ModelShape* shape = models.Find(renderer.mesh)) { ... build once, draw ... }
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/model/path_point.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/types.h"

namespace Zorvan::Content {

enum class ShapeKind {
    Box,         // size
    RoundedBox,  // size, radius
    Cylinder,    // along Y: size.x diameter, size.y height
    Wheel,       // axle along X: size.x width, size.y diameter
    Ramp,        // wedge rising along +Z on y = 0: size
    Sphere,      // size.x diameter
    Cone,        // along Y, base on y = 0: size.x base diameter, size.y height
    Blob,        // a soft round shadow on y = 0: size.x by size.z, colour's alpha at its centre
    RoadStrip,   // road surface with kerbs and centre dashes through `road` (see road_strip.h)
    Triangles,   // `vertices` and `indices`, flat-shaded
};

struct ShapePart {
    ShapeKind kind = ShapeKind::Box;
    engine::Vec3 size{1.f};
    engine::Vec3 position{0.f};
    engine::Vec3 rotation{0.f};  // Euler degrees
    engine::Color color = engine::Color::White();
    float radius = 0.f;  // rounded boxes
    std::vector<PathPoint> road;
    std::vector<engine::Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

struct ModelShape {
    std::vector<ShapePart> parts;
};

class ModelCatalog : public engine::WorldService {
  public:
    explicit ModelCatalog(engine::World&) {}

    // Registers `name` unless it already exists; returns the name for ModelRenderer::mesh.
    const std::string& Add(const std::string& name, std::shared_ptr<const ModelShape> shape);
    // Registers `name`, replacing an earlier model of that name.
    const std::string& Set(const std::string& name, std::shared_ptr<const ModelShape> shape);
    const ModelShape* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::size_t size() const { return models_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const ModelShape>, std::less<>> models_;
};

// A model of one part.
std::shared_ptr<const ModelShape> SinglePart(ShapePart part);

}  // namespace Zorvan::Content
