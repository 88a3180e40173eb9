/*
 * Gives a mesh its world-space box and keeps the renderer registered with the world's RenderSystem
 * only between OnEnable and OnDisable.
 */
#include "engine/render/mesh_renderer.h"

#include <array>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    // Without vertices the box shrinks to a point at the object's position.
    if (!mesh || mesh->positions.empty()) {
        return {transform().position(), transform().position()};
    }
    const Bounds local = mesh->bounds();
    const Mat4 world = transform().localToWorldMatrix();
    Bounds out{Vec3(world * Vec4(local.min, 1.f)), Vec3(world * Vec4(local.min, 1.f))};
    // Rotation can make any corner the extreme one, so all eight are transformed. Bits of i pick
    // the sides: 5 (binary 101) is max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                          (i & 4) ? local.max.z : local.min.z};
        const Vec3 p(world * Vec4(corner, 1.f));
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

void MeshRenderer::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void MeshRenderer::OnDisable() {
    // Tolerates a world that has no RenderSystem at this point, unlike OnEnable.
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
