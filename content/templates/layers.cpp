#include "content/templates/layers.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"

namespace Zorvan::Content {

void RegisterLayerNames() {
    engine::LayerMask::SetLayerName(Layers::kGround, "Ground");
    engine::LayerMask::SetLayerName(Layers::kCar, "Car");
    engine::LayerMask::SetLayerName(Layers::kTriggers, "Triggers");
    engine::LayerMask::SetLayerName(Layers::kBarrier, "Barrier");
    engine::LayerMask::SetLayerName(Layers::kProps, "Props");
    engine::LayerMask::SetLayerName(Layers::kDebris, "Debris");
    engine::LayerMask::SetLayerName(Layers::kBackground, "Background");
}

void ConfigureLayerCollisions(engine::World& world) {
    engine::PhysicsWorld& physics = world.Get<engine::PhysicsWorld>();
    // The planks of a collapsing bridge fall past the car instead of carrying it down.
    physics.IgnoreLayerCollision(Layers::kDebris, Layers::kCar);
    // Volumes only care about the car; sparing them the props and debris saves pairs.
    physics.IgnoreLayerCollision(Layers::kTriggers, Layers::kProps);
    physics.IgnoreLayerCollision(Layers::kTriggers, Layers::kDebris);
    physics.IgnoreLayerCollision(Layers::kTriggers, Layers::kGround);
    physics.IgnoreLayerCollision(Layers::kTriggers, Layers::kBarrier);
    physics.IgnoreLayerCollision(Layers::kTriggers, Layers::kTriggers);
}

}  // namespace Zorvan::Content
