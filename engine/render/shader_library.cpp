/*
 * Keeps shared, read-only shaders in a map keyed by name, filled with the built-in set on
 * construction.
 */
#include "engine/render/shader_library.h"

namespace engine {

ShaderLibrary::ShaderLibrary() {
    for (Shader& shader : builtinShaders()) {
        add(std::move(shader));
    }
}

void ShaderLibrary::add(Shader shader) {
    // The name is copied out first because the whole shader is moved away in the next statement.
    std::string key = shader.name;
    shaders_.insert_or_assign(std::move(key), std::make_shared<const Shader>(std::move(shader)));
}

std::shared_ptr<const Shader> ShaderLibrary::find(std::string_view name) const {
    const auto it = shaders_.find(name);
    return it == shaders_.end() ? nullptr : it->second;
}

std::vector<std::string> ShaderLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, shader] : shaders_) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
