// A bridge along the centreline: a deck of planks with rails.
//
//   Bridge                  at the level's origin
//     Trigger               box trigger over the deck from collapseFrom to the end, with the
//                           Bridge component (m_trigger; disabled at creation unless breakable)
//     Deck                  m_collidersGO: the intact deck's surface (Ground, breakable bridges
//                           only) and its rails (Barrier), meshes that vanish when it collapses
//     Planks/Plank<i>       the visible deck pieces, kinematic bodies on the Debris layer
//                           (m_rbArray): released, they fall past the car
//
// PlanBridge works out the geometry once per level; BuildBridge makes the objects each
// time the level is instantiated.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/levels/centerline.h"
#include "content/levels/level_desc.h"
#include "content/model/model_catalog.h"
#include "engine/core/object.h"
#include "engine/physics/collision_mesh.h"

namespace Zorvan::Content {

struct BridgePlan {
    struct Pose {
        engine::Vec3 position{0.f};
        engine::Quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    bool breakable = false;
    std::shared_ptr<const engine::CollisionMesh> deck;  // breakable bridges only
    std::shared_ptr<const engine::CollisionMesh> rails;
    std::string railsModel;
    std::shared_ptr<const ModelShape> railsShape;
    std::vector<Pose> planks;
    engine::Vec3 plankSize{0.f};
    std::string plankModel;
    std::shared_ptr<const ModelShape> plankShape;
    Pose trigger;
    engine::Vec3 triggerSize{0.f};
};

// `modelPrefix` makes the bridge's model names unique ("levels/01-meadow/bridge0").
// A bridge that cannot collapse has no deck collider of its own: its surface is part of
// the road it joins (road_geometry.h says why), and m_collidersGO holds only its rails.
BridgePlan PlanBridge(const Centerline& line, const PieceDesc& piece, const std::string& modelPrefix);

void BuildBridge(engine::Object& root, const BridgePlan& plan);

}  // namespace Zorvan::Content
