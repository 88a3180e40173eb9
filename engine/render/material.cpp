/*
 * Keeps a shader's property values in a flat list searched by name, and stamps the material with a
 * new revision after each change. The setters write through slot(), which adds missing names,
 * while the getters use find(), which never adds. The shader pointer is never null: the
 * constructor and SetShader throw instead.
 */
#include "engine/render/material.h"

#include <atomic>
#include <stdexcept>

namespace engine {

namespace {

std::uint64_t nextRevision() {
    // One counter for all materials: a revision number never repeats, even across materials.
    static std::atomic<std::uint64_t> counter{0};
    // The first number handed out is 1, so the initial revision_ of 0 never matches a touched
    // material.
    return ++counter;
}

}  // namespace

Material::Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) {
        throw std::invalid_argument("Material needs a shader");
    }
    for (const ShaderProperty& p : shader_->properties) {
        properties_.push_back({p.name, p.type, p.value, {}});
    }
    touch();
}

// A copy gets its own revision although its values are equal. Declaring this constructor also
// suppresses the implicit move, so moving a material copies it.
Material::Material(const Material& other)
    : shader_(other.shader_), properties_(other.properties_), renderQueue_(other.renderQueue_) {
    touch();
}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        shader_ = other.shader_;
        properties_ = other.properties_;
        renderQueue_ = other.renderQueue_;
        touch();
    }
    return *this;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    if (!shader) {
        throw std::invalid_argument("Material needs a shader");
    }
    // Builds the new list aside, since find() still reads the old one: first the new shader's
    // properties in its order, with a kept value or the default, then the undeclared leftovers.
    std::vector<MaterialProperty> next;
    for (const ShaderProperty& p : shader->properties) {
        const MaterialProperty* old = find(p.name);
        next.push_back(old ? *old : MaterialProperty{p.name, p.type, p.value, {}});
        // A kept value takes the type the new shader declares; the vec4 itself is not converted.
        next.back().type = p.type;
    }
    for (const MaterialProperty& old : properties_) {
        if (!shader->FindProperty(old.name)) {
            next.push_back(old);
        }
    }
    shader_ = std::move(shader);
    properties_ = std::move(next);
    touch();
}

void Material::SetFloat(std::string_view name, float value) {
    // Clears y, z and w, even in a property declared as a vector.
    slot(name, PropertyType::Float).value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
    touch();
}

void Material::SetVector(std::string_view name, glm::vec4 value) {
    slot(name, PropertyType::Vector).value = value;
    touch();
}

void Material::SetColor(std::string_view name, glm::vec4 value) {
    slot(name, PropertyType::Color).value = value;
    touch();
}

void Material::SetTexture(std::string_view name, TextureHandle texture) {
    slot(name, PropertyType::Texture).texture = texture;
    touch();
}

float Material::GetFloat(std::string_view name) const {
    const MaterialProperty* p = find(name);
    return p ? p->value.x : 0.0f;
}

glm::vec4 Material::GetVector(std::string_view name) const {
    const MaterialProperty* p = find(name);
    return p ? p->value : glm::vec4(0.0f);
}

TextureHandle Material::GetTexture(std::string_view name) const {
    const MaterialProperty* p = find(name);
    return p ? p->texture : TextureHandle{};
}

void Material::SetRenderQueue(int queue) {
    renderQueue_ = queue < 0 ? -1 : queue;
    touch();
}

// The reference lasts only until another name is added, as growth can move the list.
MaterialProperty& Material::slot(std::string_view name, PropertyType type) {
    for (MaterialProperty& p : properties_) {
        if (p.name == name) {
            // A declared property keeps its declared type: a colour set through
            // setVector is still uploaded as the vec4 the shader expects.
            return p;
        }
    }
    return properties_.emplace_back(MaterialProperty{std::string(name), type, glm::vec4(0.0f), {}});
}

const MaterialProperty* Material::find(std::string_view name) const {
    for (const MaterialProperty& p : properties_) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

void Material::touch() {
    revision_ = nextRevision();
}

}  // namespace engine
