// The steps every road piece is built from: a triangle mesh made along the centreline
// becomes a collider, a one-part model, or both; walls on either side become one mesh;
// and a trigger is a box standing on the road at a point of the path.
//
//   const TriangleMesh walls = SideWalls(line, from, to, {.left = true, .right = true}, 1.f, 0.25f);
//   rails.AddComponent<engine::MeshCollider>().SetMesh(ToCollision(walls));
//   AddModel(rails, "Model", name, TrianglesShape(walls, Palette::kWoodDark));
//   engine::BoxCollider& gate = AddStandingTrigger(root, "Gate", frame.position, frame.Rotation(), size);
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/levels/centerline.h"
#include "content/levels/road_geometry.h"
#include "content/model/model_catalog.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"

namespace Zorvan::Content {

std::shared_ptr<const engine::CollisionMesh> ToCollision(TriangleMesh mesh);

// A model of one flat-coloured triangle part.
std::shared_ptr<const ModelShape> TrianglesShape(const TriangleMesh& mesh, engine::Color color);

// Adds `more` to `into`, its indices moved past `into`'s vertices.
void Append(TriangleMesh& into, const TriangleMesh& more);

struct Sides {
    bool left = true;
    bool right = true;
};
// The walls along the road's chosen edges between two distances, as one mesh.
TriangleMesh SideWalls(const Centerline& line, float from, float to, Sides sides, float height,
                       float thickness);

// The parts of [from, to] outside every span of `taken`, in order. A barrier is cut where a
// bridge carries its own rails, so the two walls never share faces.
std::vector<std::pair<float, float>> SpansOutside(float from, float to,
                                                  std::vector<std::pair<float, float>> taken);

// A new child of `parent` on the trigger layer at `position` and `rotation`, with a
// trigger box of `size` whose bottom lies on the object's origin (the road's surface).
engine::BoxCollider& AddStandingTrigger(engine::Object& parent, std::string name, engine::Vec3 position,
                                        engine::Quat rotation, engine::Vec3 size);

}  // namespace Zorvan::Content
