/*
 * Turns a root object given by the caller into a coin or a key. Each builder adds a trigger
 * collider and a collectible component to the root, then passes that component to the shared
 * dressing step, which hangs the model and particle objects below the root and stores pointers to
 * them in the component. The shapes are created on first use and then shared by every pick-up of
 * that kind.
 */
#include "content/templates/pickup_templates.h"

#include <memory>

#include "content/art/pickup_look.h"
#include "content/templates/layers.h"
#include "content/templates/visuals.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/objects/collectible_key.h"
#include "game/objects/collectible_soft_currency.h"
#include "game/view/particle_effect.h"

namespace Zorvan::Content {

namespace {

using engine::Vec3;

// The cylinders are modelled along Y and turned 90 degrees about X, so their flat faces look along
// Z. The darker disc is narrower but deeper, 0.16 against 0.12, and so stands 0.02 proud of the
// rim on both faces instead of being hidden inside it.
const std::shared_ptr<const ModelShape>& CoinShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        // Standing on edge, facing the road.
        s->parts = {
            Part(ShapeKind::Cylinder, {0.9f, 0.12f, 0.9f}, Vec3(0.f), Palette::kGold, {90.f, 0.f, 0.f}),
            Part(ShapeKind::Cylinder, {0.55f, 0.16f, 0.55f}, Vec3(0.f), Palette::kGoldDark,
                 {90.f, 0.f, 0.f})};
        return s;
    }();
    return shape;
}

const std::shared_ptr<const ModelShape>& KeyShape() {
    static const std::shared_ptr<const ModelShape> shape = [] {
        auto s = std::make_shared<ModelShape>();
        // The parts overlap so that no gap shows: the ring reaches down to y = 0.05 while the
        // shaft ends at 0.2, and both teeth start just inside the shaft's side at x = 0.07.
        s->parts = {Part(ShapeKind::Cylinder, {0.6f, 0.14f, 0.6f}, {0.f, 0.35f, 0.f}, Palette::kKey,
                         {90.f, 0.f, 0.f}),
                    Part(ShapeKind::Box, {0.14f, 0.8f, 0.14f}, {0.f, -0.2f, 0.f}, Palette::kKey),
                    Part(ShapeKind::Box, {0.25f, 0.12f, 0.12f}, {0.18f, -0.45f, 0.f}, Palette::kKey),
                    Part(ShapeKind::Box, {0.2f, 0.12f, 0.12f}, {0.16f, -0.25f, 0.f}, Palette::kKey)};
        return s;
    }();
    return shape;
}

// The turning model and the effects of a pick-up: a burst when it is taken and, when
// `idle` is given, a glow until then (coins go without one: a row of them would cost a
// draw call each).
void Dress(engine::Object& root, Collectible& collectible, const char* modelName,
           const std::shared_ptr<const ModelShape>& shape, const char* idle, const char* burst) {
    engine::World& world = root.world();
    // The model gets a parent of its own to spin, which keeps the root's collider and the effects
    // out of the turning.
    engine::Object& spin = world.CreateObject("Spin", &root);
    spin.AddComponent<Art::Spinner>();
    collectible.m_renderer = &AddModel(spin, "Model", modelName, shape, "glow");
    if (idle != nullptr) {
        engine::Object& loop = world.CreateObject("Sparkle", &root);
        auto& loopPS = loop.AddComponent<ParticleEffect>();
        loopPS.effect = idle;
        loopPS.playOnEnable = true;
        collectible.m_loopPS = &loopPS;
    }
    engine::Object& pickup = world.CreateObject("Burst", &root);
    auto& burstPS = pickup.AddComponent<ParticleEffect>();
    burstPS.effect = burst;
    collectible.m_collisionPS = &burstPS;
    // Must stay last: it covers the children that exist by now, and AddModel gave the model the
    // layer its parent had before this call.
    root.SetLayerRecursively(Layers::kTriggers);
}

}  // namespace

void BuildCoin(engine::Object& root) {
    auto& trigger = root.AddComponent<engine::SphereCollider>();
    // Twice the disc's radius of 0.45, so passing close beside a coin is enough to enter the
    // trigger.
    trigger.SetRadius(0.9f);
    trigger.SetTrigger(true);
    auto& coin = root.AddComponent<CollectibleSoftCurrency>();
    Dress(root, coin, "pickup/coin", CoinShape(), nullptr, "coin_burst");
}

void BuildKey(engine::Object& root) {
    auto& trigger = root.AddComponent<engine::BoxCollider>();
    trigger.SetSize({1.4f, 1.6f, 1.4f});
    trigger.SetTrigger(true);
    auto& key = root.AddComponent<CollectibleKey>();
    Dress(root, key, "pickup/key", KeyShape(), "key_glow", "key_burst");
}

}  // namespace Zorvan::Content
