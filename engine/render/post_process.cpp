/*
 * Registers a volume with the world's RenderSystem on enable and removes it on disable, if that
 * service still exists.
 */
#include "engine/render/post_process.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void PostProcessVolume::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void PostProcessVolume::OnDisable() {
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
