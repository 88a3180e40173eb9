/*
 * Turns the current particles of a particle system into canvas quads and flags that system as
 * canvas-drawn between creation and destruction. Populate only reads the particles; it does not
 * advance the simulation. Corners stay in the node's local space, because the canvas system
 * applies the node's matrix, tint and group alpha afterwards.
 */
#include "engine/canvas/canvas_particles.h"

#include <cmath>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"
#include "engine/render/particle_system_component.h"

namespace engine {

void CanvasParticles::OnCreate() {
    Graphic::OnCreate();
    raycastTarget = false;
    if (!source) {
        source = GetComponent<ParticleSystemComponent>();
    }
    if (ParticleSystemComponent* ps = source.get()) {
        ps->drawnByCanvas = true;
    }
}

void CanvasParticles::OnDestroy() {
    if (ParticleSystemComponent* ps = source.get()) {
        ps->drawnByCanvas = false;
    }
}

void CanvasParticles::Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) {
    const ParticleSystemComponent* ps = source.get();
    if (ps == nullptr || !ps->isActiveAndEnabled() || ps->particleCount() == 0) {
        return;
    }
    // An empty or unknown name leaves the default Sprite in place, so the particles are drawn
    // either way.
    Sprite sprite;
    if (!spriteName_.empty()) {
        if (const Sprite* found = context.system.FindSprite(spriteName_)) {
            sprite = *found;
        }
    }
    const Color tint = color();
    const Vec2 uv0 = sprite.uvBottomLeft;
    const Vec2 uv1 = sprite.uvTopRight;
    for (const Particle& p : ps->system().particles()) {
        const float half = p.size * 0.5f;
        const float radians = p.rotation * 0.017453292f;
        const Vec2 right = Vec2(std::cos(radians), std::sin(radians)) * half;
        // Up is right turned by a quarter. For size 10 and rotation 90, right is (0, 5) and up is
        // (-5, 0), so corner 0 lies at centre + (5, -5).
        const Vec2 up = Vec2(-right.y, right.x);
        const Vec2 centre(p.position.x, p.position.y);
        const Color c(p.color.x * tint.r, p.color.y * tint.g, p.color.z * tint.b, p.color.w * tint.a);
        CanvasQuad quad;
        quad.texture = sprite.texture;
        quad.corners[0] = {centre - right - up, uv0, c};
        quad.corners[1] = {centre - right + up, Vec2(uv0.x, uv1.y), c};
        quad.corners[2] = {centre + right + up, uv1, c};
        quad.corners[3] = {centre + right - up, Vec2(uv1.x, uv0.y), c};
        out.push_back(quad);
    }
}

}  // namespace engine
