#include "engine/render/particle_system_component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void ParticleSystemComponent::OnCreate() {
    system_.setSeed(world().Get<RenderSystem>().NextSeed());
}

void ParticleSystemComponent::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
    if (playOnEnable) {
        system_.stop(ParticleStop::StopEmittingAndClear);
        system_.play();
    }
}

void ParticleSystemComponent::OnLateFrame() {
    if (!system_.isPlaying() && system_.particleCount() == 0) {
        return;  // stopped and empty: nothing moves, nothing to emit
    }
    const Time& t = time();
    system_.update(useUnscaledTime ? t.unscaledDeltaTime : t.frameDeltaTime,
                   transform().localToWorldMatrix());
}

void ParticleSystemComponent::OnDisable() {
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
