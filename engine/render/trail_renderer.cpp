#include "engine/render/trail_renderer.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void TrailRenderer::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void TrailRenderer::OnLateFrame() {
    trail_.Update(time().frameDeltaTime, transform().position());
}

void TrailRenderer::OnDisable() {
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
    // A trail shown again later must not bridge the gap to where it was hidden.
    trail_.clear();
}

}  // namespace engine
