// Small helpers the looks are built with: placing primitives into one mesh, a few shapes
// the engine's builders lack, and child objects with renderers.
//
//   MeshData tree;
//   kit::Add(tree, meshes::cylinder(0.18f, 1.2f, 6, kit::C(Colors::kTrunk)), {0, 0.6f, 0});
//   kit::Add(tree, kit::Cone(1.2f, 2.f, 7, kit::C(Colors::kPine)), {0, 1.f, 0});
//   kit::AddRenderer(object, kit::Share(std::move(tree)), materials.lit());
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"

namespace Zorvan::Content::Art::kit {

using engine::MeshData;
using engine::Vec3;

inline engine::Vec4 C(const engine::Color& c) {
    return c.vec();
}

// Appends `part` scaled, turned by Euler `rotation` (degrees) and moved to `position`.
void Add(MeshData& into, const MeshData& part, Vec3 position, Vec3 rotation = Vec3(0.f),
         Vec3 scale = Vec3(1.f));

// A cone along +Y with its base on y = 0.
MeshData Cone(float radius, float height, int sides, engine::Vec4 color);
// A convex outline in the XY plane extruded `depth` along Z, centred on z = 0.
MeshData Prism(std::span<const engine::Vec2> outline, float depth, engine::Vec4 color);
// A soft round shadow on y = 0 facing up: `alpha` at the centre fading to 0 at the rim.
MeshData Blob(float radiusX, float radiusZ, float alpha, int sides = 16);
// Moves every vertex by up to `amount` along a smooth hash of its position (the same
// position always moves the same way, so shared corners stay shared) and recomputes the
// face normals: lumpy rocks and bushes from regular shapes.
void Jitter(MeshData& mesh, float amount, std::uint32_t seed);
// Multiplies the colour of each face by a random shade in [1 - amount, 1 + amount].
void ShadeFaces(MeshData& mesh, float amount, std::uint32_t seed);

std::shared_ptr<const MeshData> Share(MeshData&& mesh);

// A child object at a local position.
engine::Object& Child(engine::Object& parent, const std::string& name, Vec3 localPosition = Vec3(0.f));
// A mesh renderer on `object`.
engine::MeshRenderer& AddRenderer(engine::Object& object, std::shared_ptr<const MeshData> mesh,
                                  std::shared_ptr<engine::Material> material);

// A small deterministic hash in [0, 1).
float Hash01(std::uint32_t a, std::uint32_t b = 0);

}  // namespace Zorvan::Content::Art::kit
