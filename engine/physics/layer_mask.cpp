/*
 * Keeps the table that ties layer names to layer numbers and builds masks from names. The table is
 * one array shared by the whole process and reached through Names(); the index is the layer number
 * and an empty string marks an unnamed layer. Lookups scan it from layer 0 upwards, and
 * SetLayerName uses the same lookup to keep a name on one layer at most.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

namespace {
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) {
        return -1;
    }
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        return {};
    }
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("no physics layer is named \"" + std::string(name) + "\"");
            continue;
        }
        mask = mask | Of(layer);
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
    const int owner = NameToLayer(name);
    // Giving layer 8 its own name again passes, since owner equals layer. An empty name yields
    // owner -1, so several layers can be unnamed.
    if (owner >= 0 && owner != layer) {
        throw std::invalid_argument("layer name \"" + name + "\" is already used by layer " +
                                    std::to_string(owner));
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine
