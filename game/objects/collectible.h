// A pick-up of the level (coin, key): collected once when a collider tagged "Player"
// enters its trigger volume, in any game state.
//
// The pickup stops the idle effect, plays the pickup effect (moved under the
// collectible's parent so it outlives it, destroyed 3 s later), pulses the haptics,
// shrinks the collectible to nothing over 0.3 s and then destroys it, and 0.15 s of real
// time after the pickup calls InvokeCollectedAction(), which the derived types use to
// raise their static event. The template sets m_renderer and, optionally, m_loopPS and
// m_collisionPS; the object needs a trigger collider.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/view/model_renderer.h"
#include "game/view/particle_effect.h"

namespace Zorvan {

class Collectible : public engine::Component {
  public:
    static constexpr float kShrinkSeconds = 0.3f;
    static constexpr float kCollectedEventDelay = 0.15f;  // real time
    static constexpr float kPickupEffectLifetime = 3.f;

    engine::Ref<ModelRenderer> m_renderer;
    engine::Ref<ParticleEffect> m_loopPS;       // optional idle effect
    engine::Ref<ParticleEffect> m_collisionPS;  // optional pickup effect
    bool m_collected = false;

    void OnTriggerEnter(engine::Collider& other) override;
    virtual void OnTriggerEnterAction();
    virtual engine::Routine DelayInvokeCollectedAction(float seconds);
    virtual void InvokeCollectedAction() {}
};

}  // namespace Zorvan
