// A material: a shader plus named property values.
//
// Properties are addressed by the names shaders declare ("_Color", "_EmissionColor",
// "_Tiling", "_Offset", "_PreOffset", ...). A new material starts from the shader's
// defaults; `hasProperty` answers whether the shader declares a name. Values set under
// undeclared names are kept (so code can set them before swapping shaders) but no shader
// reads them. Copying a material copies its shader and values: that is how a camera takes
// its own copy of the scene's skybox. Colours and vectors are glm::vec4 (linear RGBA for
// colours; engine::Color::vec() converts).
//
//   Material body(library.find(shader_names::kLit));
//   body.SetColor("_EmissionColor", {1, 0, 0, 1});
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/render/shader.h"

namespace engine {

struct MaterialProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    glm::vec4 value{0.0f};
    TextureHandle texture;  // empty: the shader's default texture
};

class Material {
  public:
    // `shader` must not be null.
    explicit Material(std::shared_ptr<const Shader> shader);
    Material(const Material& other);
    Material& operator=(const Material& other);

    const Shader& shader() const { return *shader_; }
    const std::shared_ptr<const Shader>& shaderPtr() const { return shader_; }
    const std::string& shaderName() const { return shader_->name; }
    // Replaces the shader; values of names the new shader also declares are kept.
    void SetShader(std::shared_ptr<const Shader> shader);

    bool hasProperty(std::string_view name) const { return shader_->FindProperty(name) != nullptr; }

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetColor(std::string_view name, glm::vec4 value);
    void SetTexture(std::string_view name, TextureHandle texture);

    // Unknown names read as zero (and an empty texture).
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
    TextureHandle GetTexture(std::string_view name) const;

    // The shader's queue unless overridden.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue; }
    void SetRenderQueue(int queue);  // -1 restores the shader's queue

    std::span<const MaterialProperty> properties() const { return properties_; }

    // Changes with every edit and differs between any two materials, so the device can
    // skip re-uploading an unchanged material.
    std::uint64_t revision() const { return revision_; }

  private:
    MaterialProperty& slot(std::string_view name, PropertyType type);
    const MaterialProperty* find(std::string_view name) const;
    void touch();

    std::shared_ptr<const Shader> shader_;
    std::vector<MaterialProperty> properties_;
    int renderQueue_ = -1;
    std::uint64_t revision_ = 0;
};

}  // namespace engine
