/*
 * Swaps the particle material on every enable, drawing the index from the world's random source.
 */
#include "game/fx/random_material_selector.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system_component.h"

namespace Zorvan {

void RandomMaterialSelector::OnEnable() {
    const int index = world().random().Range(1, static_cast<int>(materials.size()));
    if (auto* particles = GetComponent<engine::ParticleSystemComponent>()) {
        // at() throws for an index past the end instead of reading stray memory.
        particles->material = materials.at(static_cast<std::size_t>(index));
    }
}

}  // namespace Zorvan
