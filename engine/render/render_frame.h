// What to draw this frame: the seam between the scene and the renderer.
//
// Scene components (cameras, mesh renderers, lights, particle and trail renderers, the
// UI canvas) append plain values to a RenderFrame each frame; `Renderer::Render` draws it.
// Nothing here refers back to the scene, so the renderer is testable on its own.
//
// Order within each camera: opaque items front to back, the skybox, then transparent
// items and sprites back to front (queue, then sortOrder, then distance). The overlay is
// drawn last, over the back buffer, in list order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/outline_shell.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_types.h"

namespace engine {

struct DrawItem {
    MeshHandle mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 world{1.0f};
    std::uint8_t layer = 0;  // 0..31, matched against Camera::cullingMask
    int sortOrder = 0;       // within a queue: lower draws first
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;  // 0: the whole mesh
    // The mesh's outline shell (outline_shell.h), given when a camera draws its outline
    // within the scene pass and the material's shader is `outlined`. With clusters it is
    // drawn cluster by cluster, those in view and near enough for lines; without, its
    // indices are taken to match the mesh's, so firstIndex and indexCount apply to it.
    MeshHandle outline;
    std::shared_ptr<const std::vector<ShellCluster>> outlineClusters;
};

// A textured, coloured quad in the world. Its local rectangle lies in the XY plane of
// `world`, `size` metres large around `pivot` (0..1); a billboard faces the camera instead.
struct SpriteQuad {
    TextureHandle texture;  // empty: white
    glm::vec4 color{1.0f};
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
    glm::mat4 world{1.0f};
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};
    std::uint8_t layer = 0;
    int sortOrder = 0;
    bool billboard = false;
    std::shared_ptr<const Material> material;  // empty: the built-in sprite material
};

struct OverlayVertex {
    glm::vec2 position{0.0f};  // pixels, bottom-left origin
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// A screen-space quad. Corners run bottom-left, top-left, top-right, bottom-right, so
// rotated and sheared quads (and degenerate ones for radial fills) are all expressible.
struct OverlayQuad {
    std::array<OverlayVertex, 4> corners;
    TextureHandle texture;   // empty: white
    bool alphaMask = false;  // a one-channel texture (glyph atlas) giving coverage
    std::optional<TargetRect> clip;

    // An axis-aligned rectangle from `min` to `max` pixels.
    static OverlayQuad rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, TextureHandle texture = {},
                            glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
};

struct RenderFrame {
    std::vector<Camera> cameras;
    std::vector<DrawItem> items;
    std::vector<Light> lights;
    std::vector<SpriteQuad> sprites;
    std::vector<OverlayQuad> overlay;
    RenderSettings settings;
    float time = 0.0f;  // seconds, for shaders that animate

    // Empties the lists (keeping their storage) and keeps the settings.
    void clear();
};

}  // namespace engine
