/*
 * Stores material colours by property name and gives a renderer a private copy of its shared
 * material on first request.
 */
#include "game/view/model_renderer.h"

#include <utility>

namespace Zorvan {

std::shared_ptr<MaterialValues> MaterialValues::Named(std::string name) {
    auto m = std::make_shared<MaterialValues>();
    m->name = std::move(name);
    return m;
}

void MaterialValues::SetColor(std::string_view property, const engine::Color& value) {
    auto it = colors.find(property);
    if (it == colors.end()) {
        // The map's transparent comparison lets find take the view directly; a string is built
        // only for a new property.
        colors.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

engine::Color MaterialValues::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? engine::Color::Clear() : it->second;
}

const std::shared_ptr<MaterialValues>& ModelRenderer::material() {
    if (!own_) {
        // The copy is taken once, so later edits to sharedMaterial no longer reach this renderer.
        own_ = sharedMaterial ? std::make_shared<MaterialValues>(*sharedMaterial)
                              : std::make_shared<MaterialValues>();
    }
    return own_;
}

const MaterialValues* ModelRenderer::currentMaterial() const {
    return own_ ? own_.get() : sharedMaterial.get();
}

}  // namespace Zorvan
