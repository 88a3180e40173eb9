// The looks of the pick-ups: a gold coin and a blue key, both spinning and bobbing above
// a soft shadow, in self-glowing materials so they read from afar.
//
// The object's origin is where the pick-up floats (its trigger's centre); `groundBelow`
// is the height of that point above the road, where the shadow is laid.
//
//   AddCoinLook(coin, {.groundBelow = 1.f});
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/fwd.h"

namespace Zorvan::Content::Art {

struct PickupLookSpec {
    float groundBelow = 1.f;  // metres from the origin down to the road; <= 0: no shadow
    float spinSpeed = 140.f;  // degrees per second about Y
    float bobHeight = 0.12f;  // metres
};

engine::MeshRenderer& AddCoinLook(engine::Object& coin, const PickupLookSpec& spec = {});
engine::MeshRenderer& AddKeyLook(engine::Object& key, const PickupLookSpec& spec = {});

// Spins its object about local Y and bobs it up and down around where it started. With
// `staggered`, neighbouring objects start at different points of their turn and bob,
// taken from where they stand, so a row of them does not move in step.
class Spinner : public engine::Component {
  public:
    float degreesPerSecond = 120.f;
    float bobHeight = 0.12f;    // metres; 0: no bob
    float bobPerSecond = 1.3f;  // bobs per second
    bool staggered = false;

    void OnStart() override;
    // Turns and bobs only while the model was in view on the last frame drawn: the pose
    // is a function of the clock, so a pick-up coming into view shows where it should be.
    void OnFrame() override;

  private:
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::Vec3 rest_{0.f};
    float phase_ = 0.f;  // of a whole turn and bob, in [0, 1)
    float angle_ = 0.f;
};

}  // namespace Zorvan::Content::Art
