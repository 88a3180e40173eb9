// Cameras as plain values, and the projection math around them.
//
// Coordinates are the engine's: left-handed, +X right, +Y up, +Z forward; a camera looks
// along its local +Z. Screen positions are pixels of the camera's target (the back buffer
// or its render texture) with the origin at the bottom-left and y up; the viewport rect
// places the camera inside that target in 0..1 units. `clipFromView` is the only place
// where the engine's view space is converted to GL's clip space; everything else (culling,
// world-to-screen, rays) goes through it.
//
//   Camera cam;
//   cam.position = {0, 3, -8};
//   glm::vec3 s = WorldToScreen(cam, {540, 960}, carPosition);   // s.z: depth in metres
//   Ray r = ScreenToRay(cam, {540, 960}, touch);
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/render/render_types.h"

namespace engine {

enum class Projection : std::uint8_t { Perspective, Orthographic };

enum class ClearFlags : std::uint8_t {
    Skybox,      // clear, then draw the render settings' skybox behind the opaque queue
    SolidColor,  // clear to backgroundColor
    DepthOnly,   // keep the colour already in the target
    Nothing,
};

struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct Camera {
    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view height, metres
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ViewportRect viewport;
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::uint32_t cullingMask = kAllLayers;  // bit n: layer n is drawn
    bool depthTexture = false;               // keep a depth texture for image effects
    RenderTargetHandle target;               // empty: the back buffer
    float depth = 0.0f;                      // cameras render in increasing depth order
    bool postProcessing = false;             // apply the render settings' post-process
    // Full-screen passes applied in order after the scene (the outline, for example).
    std::vector<std::shared_ptr<const Material>> imageEffects;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

// Camera-to-world: translation times rotation.
glm::mat4 CameraToWorld(const Camera& camera);
glm::mat4 viewMatrix(const Camera& camera);

// The camera's rectangle in a target of `targetSize` pixels.
TargetRect cameraPixelRect(const Camera& camera, glm::ivec2 targetSize);
float cameraAspect(const Camera& camera, glm::ivec2 targetSize);

// Projection from the engine's left-handed view space to GL clip space (z in -w..w).
glm::mat4 clipFromView(const Camera& camera, float aspect);

// Screen position in pixels (bottom-left origin); z is the distance in front of the
// camera along its forward axis (negative behind it, where x and y are mirrored).
glm::vec3 WorldToScreen(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world);
// Like worldToScreen in 0..1 units of the camera's viewport.
glm::vec3 WorldToViewport(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world);
// The world point at screen position (x, y) and distance z in front of the camera.
glm::vec3 ScreenToWorld(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen);
// Ray from the near plane through a screen position.
Ray ScreenToRay(const Camera& camera, glm::ivec2 targetSize, glm::vec2 screen);

}  // namespace engine
