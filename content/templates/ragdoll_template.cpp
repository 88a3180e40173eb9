/*
 * Builds a dummy from separate limb objects and a trigger zone that releases them. The limb table
 * drives the loop that gives each limb a body, a collider and a model, and registers the first two
 * with the Ragdoll on the root. Limbs start held, kinematic and with colliders off. When a
 * collider of the player's body enters the zone, RagdollTrigger tells the Ragdoll to let go.
 */
#include "content/templates/ragdoll_template.h"

#include "content/templates/layers.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/ragdoll.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// Size is the full extent and position the centre, relative to the root; the same size serves both
// collider and model.
struct Limb {
    const char* name;
    Vec3 size;
    Vec3 position;
    engine::Color color;
    float mass;
};

// A crash-test dummy in overalls, about 1.8 m tall, facing the oncoming car.
constexpr engine::Color kSkin = engine::Color::Hex(0xF2C14E);
constexpr engine::Color kOveralls = engine::Color::Hex(0x3B7DD8);
// Stacked with gaps of about 0.01 to 0.02: legs from 0.01 to 0.75, torso from 0.77 to 1.43, head
// from 1.44 to 1.8.
const Limb kLimbs[] = {
    {"Head", {0.36f, 0.36f, 0.36f}, {0.f, 1.62f, 0.f}, kSkin, 0.08f},
    {"Torso", {0.56f, 0.66f, 0.32f}, {0.f, 1.1f, 0.f}, kOveralls, 0.25f},
    {"ArmL", {0.16f, 0.6f, 0.16f}, {-0.38f, 1.12f, 0.f}, kSkin, 0.05f},
    {"ArmR", {0.16f, 0.6f, 0.16f}, {0.38f, 1.12f, 0.f}, kSkin, 0.05f},
    {"LegL", {0.2f, 0.74f, 0.2f}, {-0.15f, 0.38f, 0.f}, kOveralls, 0.08f},
    {"LegR", {0.2f, 0.74f, 0.2f}, {0.15f, 0.38f, 0.f}, kOveralls, 0.08f},
};
constexpr Vec3 kTriggerSize{4.f, 2.5f, 5.f};

// The tag is looked up on the rigid body's object, so a collider on a child of the car counts too.
// A collider without a body is not the player.
bool IsPlayerBody(const engine::Collider& collider) {
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr && body->object().CompareTag("Player");
}

}  // namespace

void RagdollTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Ragdoll* r = ragdoll.get(); r != nullptr && IsPlayerBody(other)) {
        // False means released: the state is on while the limbs are held in place.
        r->SetRagdollState(false);
    }
}

void BuildRagdoll(engine::Object& root) {
    engine::World& world = root.world();
    auto& ragdoll = root.AddComponent<Ragdoll>();
    for (const Limb& limb : kLimbs) {
        engine::Object& o = world.CreateObject(limb.name, &root);
        o.SetLayer(Layers::kProps);
        o.transform().SetLocalPosition(limb.position);
        auto& body = o.AddComponent<engine::Rigidbody>();
        body.SetMass(limb.mass);
        // Matches the held state the Ragdoll starts in; without it the limbs would drop before the
        // car arrives.
        body.SetKinematic(true);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(limb.size);
        box.SetEnabled(false);
        // The name's first letter picks the shape, so a new limb starting with H would also become
        // a sphere.
        const ShapeKind kind = limb.name[0] == 'H' ? ShapeKind::Sphere : ShapeKind::RoundedBox;
        AddModel(o, "Model", std::string("ragdoll/") + limb.name,
                 SinglePart(Part(kind, limb.size, Vec3(0.f), limb.color)));
        // Both lists are filled in the same step, so one index refers to the same limb in each.
        ragdoll.m_ragdollRbs.emplace_back(&body);
        ragdoll.m_ragdollCols.emplace_back(&box);
    }

    // Reached a little before the car touches the dummy, so the limbs are loose when it does.
    engine::Object& zone = world.CreateObject("Trigger", &root);
    zone.SetLayer(Layers::kTriggers);
    // With a depth of 5 the zone spans z from -3.5 to 1.5, reaching further out on the side the
    // car comes from.
    zone.transform().SetLocalPosition({0.f, 0.f, -1.f});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.SetCenter({0.f, kTriggerSize.y * 0.5f, 0.f});
    box.SetSize(kTriggerSize);
    box.SetTrigger(true);
    zone.AddComponent<RagdollTrigger>().ragdoll = &ragdoll;
}

}  // namespace Zorvan::Content
