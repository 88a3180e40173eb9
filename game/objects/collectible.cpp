/*
 * Handles a pickup in one pass: effects, haptics and the shrink start at once, while a routine
 * calls the derived type's action after a delay. OnTriggerEnterAction is virtual and its shrink
 * callback destroys the object, so an override that skips the base version must see to the
 * destruction itself.
 */
#include "game/objects/collectible.h"

#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "engine/tween/transform_tweens.h"

namespace Zorvan {

void Collectible::OnTriggerEnter(engine::Collider& other) {
    if (m_collected || !other.object().CompareTag("Player")) {
        return;
    }
    if (ParticleEffect* loop = m_loopPS.get()) {
        loop->Stop();
    }
    if (ParticleEffect* burst = m_collisionPS.get()) {
        burst->Play();
        burst->object().SetParent(object().parent(), true);
        world().Destroy(burst->object(), kPickupEffectLifetime);
    }
    // Nothing here disables the trigger during the shrink, so this flag is what stops a second
    // player collider from collecting the object again.
    m_collected = true;
    OnTriggerEnterAction();
    StartRoutine(DelayInvokeCollectedAction(kCollectedEventDelay));
}

void Collectible::OnTriggerEnterAction() {
    world().Get<engine::Platform>().haptics.Pulse(engine::HapticType::LightImpact);
    // The tween targets this object, so it dies with it and the callback never sees a
    // destroyed collectible.
    engine::ScaleTo(transform(), 0.f, kShrinkSeconds, engine::Ease::InBack).OnComplete([this] {
        if (ModelRenderer* renderer = m_renderer.get()) {
            renderer->SetEnabled(false);
        }
        world().Destroy(object());
    });
}

engine::Routine Collectible::DelayInvokeCollectedAction(float seconds) {
    co_await engine::WaitRealtime(seconds);
    InvokeCollectedAction();
}

}  // namespace Zorvan
