// Physics layers: 32 named layers and masks of them.
//
// Every object sits on one layer (Object::SetLayer, 0-31). Layer names are shared by all
// worlds, like tags: the game names its layers once at start-up and code refers to them
// by name. Layer 0 is "Default"; the others start unnamed. A LayerMask selects layers for
// queries (bit n stands for layer n); which layers collide with which is set per world on
// PhysicsWorld (IgnoreLayerCollision).
//
//   LayerMask::SetLayerName(8, "Ground");
//   const LayerMask ground = LayerMask::GetMask({"Ground", "Road"});
//   if (ground.Contains(collider.object().layer())) { ... }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}

    static constexpr LayerMask All() { return LayerMask(~std::uint32_t{0}); }
    static constexpr LayerMask None() { return LayerMask(0); }
    // The mask of one layer; empty for a layer outside 0-31.
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
    }
    constexpr bool Contains(int layer) const { return (Of(layer).value & value) != 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) = default;

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for an unnamed layer or one outside 0-31.
    static std::string LayerToName(int layer);
    // The mask of the named layers. A name no layer has adds nothing and logs a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a layer (an empty name clears it). Throws std::out_of_range for a layer outside
    // 0-31 and std::invalid_argument when another layer already has the name.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
