/*
 * Registers an enabled sprite with the world's RenderSystem and turns its current fields and
 * transform into a SpriteQuad each time one is asked for.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

SpriteQuad SpriteRenderer::RenderQuad() const {
    SpriteQuad quad;
    quad.texture = texture;
    quad.color = color.vec();
    quad.uvRect = uvRect;
    quad.world = transform().localToWorldMatrix();
    quad.size = size;
    quad.pivot = pivot;
    quad.layer = static_cast<std::uint8_t>(object().layer());
    quad.sortOrder = sortingOrder;
    quad.billboard = billboard;
    quad.material = material;
    return quad;
}

void SpriteRenderer::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void SpriteRenderer::OnDisable() {
    // TryGet lets a sprite be disabled when the world has no RenderSystem; there is then nothing
    // to leave.
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
