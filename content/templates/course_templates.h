// The pieces of a course other than its bridges: solid road geometry, jump zones and end
// volumes.
//
// Solids are static triangle-mesh colliders in level coordinates (their object stays at
// the level's origin) on the layer given: Ground for road and ramps, Barrier for walls.
// Jump zones and end volumes are trigger boxes on the Triggers layer standing on the
// road: the root is placed on the surface, the box rises from it.
#pragma once

#include <memory>
#include <string>

#include "content/levels/level_desc.h"
#include "content/model/model_catalog.h"
#include "content/templates/end_volume_info.h"
#include "engine/core/object.h"
#include "engine/physics/collision_mesh.h"

namespace Zorvan::Content {

// A solid with its collider and the model drawn for it.
void BuildSolid(engine::Object& root, int layer, std::shared_ptr<const engine::CollisionMesh> mesh,
                const std::string& modelName, const std::shared_ptr<const ModelShape>& shape);

// `size` is the trigger volume (width, height, length), already resolved against the road.
void BuildJumpZone(engine::Object& root, const JumpZoneDesc& zone, const engine::Vec3& size);

// A finish wins; a fall or hazard fails, a hazard with `blast` also blasts the car.
void BuildEndVolume(engine::Object& root, EndVolumeKind kind, bool blast, const engine::Vec3& size);

}  // namespace Zorvan::Content
