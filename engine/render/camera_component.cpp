/*
 * Builds the Camera value for rendering from a component's fields, its object's transform and, if
 * there is one, the lens of a CameraBrain on the same object. The size, matrix and point queries
 * call RenderCamera afresh and hand the result to the free camera functions, so they follow the
 * lens and transform as they stand at that moment. Enabling a component registers it with the
 * RenderSystem, whose list main searches, and disabling takes it out.
 */
#include "engine/render/camera_component.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/device.h"
#include "engine/render/render_system.h"
#include "engine/vcam/camera_brain.h"

namespace engine {

namespace {

// The lens of a brain that has produced a pose, or null.
const Lens* BrainLens(const CameraComponent& camera) {
    // Null covers three cases: following is switched off, there is no brain, or the brain has no
    // state yet. Callers then keep the component's own fields. Otherwise the pointer leads into
    // the brain's state, so read it at once and don't store it.
    if (!camera.followBrainLens) {
        return nullptr;
    }
    const CameraBrain* brain = camera.GetComponent<CameraBrain>();
    return brain != nullptr && brain->hasState() ? &brain->state().lens : nullptr;
}

}  // namespace

CameraComponent* CameraComponent::main(World& world) {
    for (CameraComponent* camera : world.Get<RenderSystem>().cameras()) {
        // If several cameras carry the tag, the order of the RenderSystem's list decides.
        if (camera->object().CompareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return nullptr;
}

Projection CameraComponent::effectiveProjection() const {
    // Reads the live lens, so orthographic() agrees with RenderCamera even before SyncFromBrain
    // has copied the values.
    if (const Lens* lens = BrainLens(*this)) {
        return lens->orthographic ? Projection::Orthographic : Projection::Perspective;
    }
    return projection;
}

Camera CameraComponent::RenderCamera() const {
    Camera c;
    c.projection = projection;
    c.fieldOfView = fieldOfView;
    c.orthographicSize = orthographicSize;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    // The lens replaces all five projection values together, after the fields were set, so the two
    // sources never mix.
    if (const Lens* lens = BrainLens(*this)) {
        c.projection = lens->orthographic ? Projection::Orthographic : Projection::Perspective;
        c.fieldOfView = lens->fieldOfView;
        c.orthographicSize = lens->orthographicSize;
        c.nearClip = lens->nearClip;
        c.farClip = lens->farClip;
    }
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.viewport = rect;
    c.clearFlags = clearFlags;
    c.backgroundColor = backgroundColor.vec();
    c.cullingMask = cullingMask;
    // Any depth flag, alone or combined, becomes a plain true here.
    c.depthTexture = depthTextureMode != DepthTextureMode::None;
    c.target = targetTexture;
    c.depth = depth;
    // postProcessing and imageEffects keep their defaults; a caller that needs them must fill them
    // in.
    return c;
}

IVec2 CameraComponent::targetSize() const {
    RenderSystem& system = object().world().Get<RenderSystem>();
    if (targetTexture && system.device() != nullptr) {
        // Without a device, or when the handle yields no info, the screen size stands in for the
        // texture's size.
        if (const auto info = system.device()->renderTargetInfo(targetTexture)) {
            return {info->desc.width, info->desc.height};
        }
    }
    return system.screenSize();
}

IVec2 CameraComponent::pixelSize() const {
    const TargetRect r = cameraPixelRect(RenderCamera(), targetSize());
    return {r.width, r.height};
}

float CameraComponent::aspect() const {
    return cameraAspect(RenderCamera(), targetSize());
}

Mat4 CameraComponent::projectionMatrix() const {
    // One snapshot serves both the aspect and the projection, so they can't disagree.
    const Camera c = RenderCamera();
    return clipFromView(c, cameraAspect(c, targetSize()));
}

Mat4 CameraComponent::worldToCameraMatrix() const {
    return viewMatrix(RenderCamera());
}

Vec3 CameraComponent::WorldToScreenPoint(const Vec3& world) const {
    return WorldToScreen(RenderCamera(), targetSize(), world);
}

Vec3 CameraComponent::WorldToViewportPoint(const Vec3& world) const {
    return WorldToViewport(RenderCamera(), targetSize(), world);
}

Vec3 CameraComponent::ScreenToWorldPoint(const Vec3& screen) const {
    return ScreenToWorld(RenderCamera(), targetSize(), screen);
}

Ray CameraComponent::ScreenPointToRay(const Vec2& screen) const {
    return ScreenToRay(RenderCamera(), targetSize(), screen);
}

void CameraComponent::SyncFromBrain() {
    // Copied values stay in the fields: clearing followBrainLens later leaves the last synced
    // lens, not the earlier settings. Without a lens nothing changes.
    if (const Lens* lens = BrainLens(*this)) {
        projection = lens->orthographic ? Projection::Orthographic : Projection::Perspective;
        fieldOfView = lens->fieldOfView;
        orthographicSize = lens->orthographicSize;
        nearClipPlane = lens->nearClip;
        farClipPlane = lens->farClip;
    }
}

void CameraComponent::OnEnable() {
    world().Get<RenderSystem>().Add(*this);
}

void CameraComponent::OnDisable() {
    // A world without a RenderSystem is accepted here, as there is then no list to leave.
    if (RenderSystem* system = world().TryGet<RenderSystem>()) {
        system->Remove(*this);
    }
}

}  // namespace engine
