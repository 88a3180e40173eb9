/*
 * Turns a stretch of the road's centreline into a bridge in two steps. The first samples the line,
 * cuts the stretch into equal planks and fills a plan with poses, sizes, collision meshes and
 * shapes. The second reads that plan without changing it and creates the trigger, the colliders
 * and the plank bodies. Meshes and poses share the line's coordinates, so they fit together only
 * while the objects above them add no offset of their own.
 */
#include "content/templates/bridge_template.h"

#include <cmath>

#include "content/levels/road_geometry.h"
#include "content/templates/layers.h"
#include "content/templates/piece_builder.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/bridge.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// An upper limit, not the exact length: the count is rounded up, so planks come out at this pitch
// or shorter.
constexpr float kPlankLength = 3.2f;
constexpr float kPlankThickness = 0.35f;
constexpr float kPlankGap = 0.06f;
constexpr float kPlankMass = 0.2f;
// The planks stop short of the rails: ends flush with a rail's inner face would share
// its plane and flicker against it in stripes.
constexpr float kPlankInset = 0.03f;
constexpr float kRailHeight = 1.f;
constexpr float kRailThickness = 0.25f;
constexpr float kTriggerHeight = 3.f;

}  // namespace

// The stretch must be longer than kPlankGap, or the plank's depth drops to zero or below.
BridgePlan PlanBridge(const Centerline& line, const PieceDesc& piece, const std::string& modelPrefix) {
    BridgePlan plan;
    plan.breakable = piece.breakable;
    if (piece.breakable) {
        plan.deck = ToCollision(DeckMesh(line, piece.from, piece.to, kPlankThickness));
    }

    TriangleMesh rails = SideWalls(line, piece.from, piece.to, {}, kRailHeight, kRailThickness);
    plan.railsShape = TrianglesShape(rails, Palette::kWoodDark);
    plan.railsModel = modelPrefix + "/rails";
    // Moves the mesh away, so it has to come after the shape has been made from it.
    plan.rails = ToCollision(std::move(rails));

    const float length = piece.to - piece.from;
    // For a length of 10, 10 / 3.2 = 3.125 rounds up to 4 planks with a pitch of 2.5, each 2.44
    // deep once the gap is taken off.
    const int count = std::max(1, static_cast<int>(std::ceil(length / kPlankLength)));
    const float pitch = length / static_cast<float>(count);
    // One width, taken halfway along, serves all the planks; it fits best where the road keeps its
    // width over the bridge.
    const PathFrame middle = line.FrameAt((piece.from + piece.to) * 0.5f);
    plan.plankSize = {middle.width - 2.f * kPlankInset, kPlankThickness, pitch - kPlankGap};
    for (int i = 0; i < count; ++i) {
        const PathFrame f = line.FrameAt(piece.from + pitch * (static_cast<float>(i) + 0.5f));
        // Half a thickness below the line, so the plank's top face is level with it.
        plan.planks.push_back({f.Point(0.f, -kPlankThickness * 0.5f), f.Rotation()});
    }
    plan.plankModel = modelPrefix + "/plank";
    plan.plankShape = SinglePart(Part(ShapeKind::Box, plan.plankSize, Vec3(0.f), Palette::kWood));

    // Centred on the collapsing part only: from 4 to 10 the box sits at 7 and is 6 long. It is one
    // straight box, even where the line bends.
    const PathFrame t = line.FrameAt((piece.collapseFrom + piece.to) * 0.5f);
    plan.trigger = {t.position, t.Rotation()};
    plan.triggerSize = {t.width, kTriggerHeight, piece.to - piece.collapseFrom};
    return plan;
}

void BuildBridge(engine::Object& root, const BridgePlan& plan) {
    engine::World& world = root.world();

    engine::BoxCollider& box =
        AddStandingTrigger(root, "Trigger", plan.trigger.position, plan.trigger.rotation, plan.triggerSize);
    auto& bridge = box.object().AddComponent<Bridge>();
    bridge.m_trigger = &box;
    bridge.m_isBreakable = plan.breakable;

    engine::Object& deck = world.CreateObject("Deck", &root);
    deck.SetLayer(Layers::kGround);
    if (plan.deck) {
        deck.AddComponent<engine::MeshCollider>().SetMesh(plan.deck);
    }
    // A child of the deck, so that m_collidersGO takes in the rails and their model too.
    engine::Object& rails = world.CreateObject("Rails", &deck);
    rails.SetLayer(Layers::kBarrier);
    rails.AddComponent<engine::MeshCollider>().SetMesh(plan.rails);
    AddModel(rails, "Model", plan.railsModel, plan.railsShape);
    bridge.m_collidersGO = &deck;

    engine::Object& planks = world.CreateObject("Planks", &root);
    planks.SetLayer(Layers::kDebris);
    for (std::size_t i = 0; i < plan.planks.size(); ++i) {
        engine::Object& plank = world.CreateObject("Plank" + std::to_string(i), &planks);
        plank.SetLayer(Layers::kDebris);
        plank.transform().SetLocalPosition(plan.planks[i].position);
        plank.transform().SetLocalRotation(plan.planks[i].rotation);
        auto& body = plank.AddComponent<engine::Rigidbody>();
        body.SetMass(kPlankMass);
        body.SetKinematic(true);
        auto& collider = plank.AddComponent<engine::BoxCollider>();
        collider.SetSize(plan.plankSize);
        AddModel(plank, "Model", plan.plankModel, plan.plankShape);
        // Bodies are added in order along the line, from piece.from to piece.to.
        bridge.m_rbArray.emplace_back(&body);
    }
}

}  // namespace Zorvan::Content
