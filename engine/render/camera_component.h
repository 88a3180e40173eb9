// The camera of a scene object: what the RenderSystem turns into an engine::Camera.
//
// The camera sits at its object's world position and looks along the object's +Z. Each
// frame the RenderSystem gathers every enabled camera (they render in increasing
// `depth`); image effects are the enabled ImageEffect components on the same object, in
// component order, and a PostProcessLayer on the object switches post-processing on.
// The main camera is the first enabled camera whose object is tagged "MainCamera".
//
// With a CameraBrain (engine/vcam) on the same object, the brain drives the camera: it
// writes the pose (noise and dutch included) to the transform, and its lens (field of
// view, clip planes, orthographic size, projection) replaces these fields, copied in
// when the frame is gathered and read live by the projection queries below. Clear
// `followBrainLens` to keep the fields as set.
//
// Screen positions are pixels of the camera's target (the back buffer, whose size is
// RenderSystem::screenSize(), or the render texture) with the origin at the bottom-left.
//
//   auto& cam = world.CreateObject("Main Camera").AddComponent<CameraComponent>();
//   cam.object().SetTag(CameraComponent::kMainCameraTag);
//   Vec3 p = CameraComponent::main(world)->WorldToScreenPoint(car.position());  // p.z: metres ahead
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"

namespace engine {

// Which depth textures the camera keeps for image effects (bit flags).
enum class DepthTextureMode : std::uint8_t { None = 0, Depth = 1, DepthNormals = 2 };

constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr DepthTextureMode operator~(DepthTextureMode a) {
    return static_cast<DepthTextureMode>(~static_cast<std::uint8_t>(a) & 0x3u);
}
constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (mode & flag) != DepthTextureMode::None;
}

class CameraComponent : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Projection projection = Projection::Perspective;
    float fieldOfView = 60.f;      // vertical, degrees
    float orthographicSize = 5.f;  // half the view height, metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    ViewportRect rect;  // in 0..1 of the target
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    std::uint32_t cullingMask = kAllLayers;  // bit n: layer n is drawn
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    RenderTargetHandle targetTexture;  // empty: the back buffer
    float depth = 0.f;
    bool followBrainLens = true;

    bool orthographic() const { return effectiveProjection() == Projection::Orthographic; }

    // The first enabled camera tagged "MainCamera", or null.
    static CameraComponent* main(World& world);

    // The camera as the renderer takes it, brain lens included (image effects excluded).
    Camera RenderCamera() const;
    // Size in pixels of the target this camera draws into (the screen or its texture).
    IVec2 targetSize() const;
    // Pixel size of the viewport rect, and its width / height.
    IVec2 pixelSize() const;
    float aspect() const;
    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;

    // Pixels (bottom-left origin); z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // 0..1 of the viewport rect; z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    // The world point at pixel (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const;

    // Copies the lens of a CameraBrain on the same object into the fields (the
    // RenderSystem does this once a frame).
    void SyncFromBrain();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Projection effectiveProjection() const;
};

}  // namespace engine
