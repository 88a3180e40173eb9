/*
 * Registers an enabled light with the world's RenderSystem and builds a plain Light from the
 * component on demand, so a changed field or pose shows in the next RenderLight call.
 */
#include "engine/render/light_component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Light LightComponent::RenderLight() const {
    Light light;
    light.type = type;
    light.color = Vec3(color.r, color.g, color.b);
    light.intensity = intensity;
    light.position = transform().position();
    light.direction = transform().forward();
    light.range = range;
    light.spotAngle = spotAngle;
    return light;
}

void LightComponent::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void LightComponent::OnDisable() {
    // Without a RenderSystem in the world there is nothing to leave.
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
