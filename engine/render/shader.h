// A shader as the renderer sees it: GLSL sources, fixed-function state, the queue it
// draws in, and the material properties it declares with their defaults.
//
// Sources omit the #version line (the device adds its dialect's prologue) and use the
// shared vertex layout: location 0 a_position (vec3), 1 a_normal (vec3), 2 a_color
// (vec4), 3 a_uv (vec2). Properties are uniforms named like "_Color"; the renderer fills
// the engine's own uniforms, named "u_...", listed in shader_library.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/render_types.h"

namespace engine {

// Draw order buckets. Queues above kTransparentQueueStart are sorted back to front.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparentStart = 2500;
inline constexpr int kTransparent = 3000;
}  // namespace render_queue

enum class PropertyType : std::uint8_t { Float, Vector, Color, Texture };

// What an unset texture property samples.
enum class DefaultTexture : std::uint8_t { White, Black, Transparent, SoftDisc };

struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    glm::vec4 value{0.0f};  // a float property keeps its value in x
    DefaultTexture texture = DefaultTexture::White;
};

// How the renderer uses a shader.
enum class ShaderUsage : std::uint8_t {
    Surface,      // meshes in the world: draw items, sprites, particles, trails
    Skybox,       // full-screen background drawn after the opaque queue
    ImageEffect,  // full-screen pass reading _MainTex and _CameraDepthTexture
    Overlay,      // screen-space quads in pixels
};

struct Shader {
    std::string name;
    ShaderUsage usage = ShaderUsage::Surface;
    std::string vertexSource;
    std::string fragmentSource;
    RenderState state;
    int renderQueue = render_queue::kGeometry;
    std::vector<ShaderProperty> properties;
    // Opaque surfaces of this shader get the outline of a camera that draws one.
    bool outlined = false;
    // An outline image effect that the renderer may draw within the scene pass instead,
    // as shells around the outlined surfaces (OutlineQuality::InPass); its material's
    // "_Color", "_Width", "_DepthThreshold", "_ThresholdScale", "_FadeStart" and
    // "_FadeEnd" are the line's; "_MinPixels" is the smallest on-screen radius of an item
    // that gets a shell.
    bool inPassOutline = false;
    // Surfaces of this shader melt into the fog colour with distance; wholly past the
    // fog's end they show nothing of their own and are not drawn.
    bool fogged = false;

    const ShaderProperty* FindProperty(std::string_view propertyName) const {
        for (const ShaderProperty& p : properties) {
            if (p.name == propertyName) {
                return &p;
            }
        }
        return nullptr;
    }
};

}  // namespace engine
