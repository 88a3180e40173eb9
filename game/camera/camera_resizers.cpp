/*
 * Adapts a camera to screens whose aspect ratio differs from the one the game was framed for.
 * AResizer watches the screen size each frame and, on a change, has the subclass restore its
 * defaults and then apply the wide or the narrow correction. The corrections start from the stored
 * target value, not from the camera's current one, so repeated runs do not add up. The first two
 * subclasses drive a CameraComponent, the last two the lens of a VirtualCamera.
 */
#include "game/camera/camera_resizers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/vcam/virtual_camera.h"

namespace Zorvan {

namespace {

// The viewport of the target aspect on a wider screen: bars left and right.
engine::ViewportRect PillarBox(float r) {
    // With a target of 1.5 on a screen of 2.0, r is 0.75: the view takes the middle 75% and each
    // bar 12.5% of the width.
    return {(1.f - r) * 0.5f, 0.f, r, 1.f};
}

// The viewport of the target aspect on a narrower screen: bars top and bottom.
engine::ViewportRect LetterBox(float q) {
    // With a target of 2.0 on a screen of 1.5, q is 0.75, which leaves a bar of 12.5% of the
    // height above and below.
    return {0.f, (1.f - q) * 0.5f, 1.f, q};
}

}  // namespace

bool Approximately(float a, float b) {
    // A relative tolerance of 1e-6, and a tiny absolute one near zero.
    const float tiny = std::numeric_limits<float>::denorm_min() * 8.f;
    // The comparison is strict, so without the absolute term two zeros would not count as equal.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), tiny);
}

void AResizer::OnFrame() {
    const engine::IVec2 screen = world().Get<engine::RenderSystem>().screenSize();
    // While inAnimation is set the resize runs every frame, which picks up target values that
    // change without valueChanged_ being raised.
    if (screen != screenSize_ || inAnimation || valueChanged_) {
        OnScreenSizeChanged();
    }
}

void AResizer::OnScreenSizeChanged() {
    valueChanged_ = false;
    const engine::IVec2 screen = world().Get<engine::RenderSystem>().screenSize();
    // A height of 0 has no ratio; returning here avoids the division and does not record that size
    // as handled.
    if (screen.y == 0) {
        return;
    }
    const float s = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const float t = targetAspectRatio.x / targetAspectRatio.y;
    screenSize_ = screen;
    // Must come before the corrections: it clears the bars or zoom of the previous size, and is
    // all that is needed when the ratios match.
    DefaultSize();
    if (Approximately(s, t)) {
        return;
    }
    if (s > t) {
        LargestResize(s, t);
    } else {
        NarrowResize(s, t);
    }
}

// ---- Camera2DResizer ----------------------------------------------------------------

void Camera2DResizer::SetOrtographicSize(float ortographicSize) {
    targetOrthographicSize = ortographicSize;
    // The camera is not touched here; the next OnFrame sees the flag and applies the new size
    // together with the correction for the screen.
    valueChanged_ = true;
}

void Camera2DResizer::DefaultSize() {
    if (engine::CameraComponent* c = camera.get()) {
        c->rect = {0.f, 0.f, 1.f, 1.f};
        c->orthographicSize = targetOrthographicSize;
    }
}

void Camera2DResizer::LargestResize(float currentRatio, float targetRatio) {
    engine::CameraComponent* c = camera.get();
    if (c == nullptr) {
        return;
    }
    const float r = targetRatio / currentRatio;
    if (largestResizeMode == ResizeMode::Zoom) {
        // Keeps the visible width and gives up height: size 5 with target 1.5 on a screen of 2.0
        // becomes 3.75, and 2 x 3.75 x 2.0 = 15 equals 2 x 5 x 1.5.
        c->orthographicSize = targetOrthographicSize * r;
    } else if (largestResizeMode == ResizeMode::Crop) {
        c->rect = PillarBox(r);
    }
}

void Camera2DResizer::NarrowResize(float currentRatio, float targetRatio) {
    engine::CameraComponent* c = camera.get();
    if (c == nullptr) {
        return;
    }
    const float q = currentRatio / targetRatio;
    if (narrowResizeMode == ResizeMode::Zoom) {
        // Again keeps the width, now by showing more height: size 5 with target 1.5 on a screen of
        // 1.0 becomes 7.5.
        c->orthographicSize = targetOrthographicSize / q;
    } else if (narrowResizeMode == ResizeMode::Crop) {
        c->rect = LetterBox(q);
    }
}

// Undoes the zoom on a camera that outlives its resizer; the reference may already be null.
void Camera2DResizer::OnDestroy() {
    if (engine::CameraComponent* c = camera.get()) {
        c->orthographicSize = targetOrthographicSize;
    }
}

// ---- Camera3DResizer ----------------------------------------------------------------

void Camera3DResizer::SetFOV(float fieldOfView) {
    targetFieldOfView = fieldOfView;
    valueChanged_ = true;
}

void Camera3DResizer::DefaultSize() {
    if (engine::CameraComponent* c = camera.get()) {
        c->rect = {0.f, 0.f, 1.f, 1.f};
        c->fieldOfView = targetFieldOfView;
    }
}

void Camera3DResizer::LargestResize(float currentRatio, float targetRatio) {
    engine::CameraComponent* c = camera.get();
    if (c == nullptr) {
        return;
    }
    const float r = targetRatio / currentRatio;
    if (largestResizeMode == ResizeMode::Zoom) {
        // Scales the angle itself, not its tangent, so the horizontal view is kept only roughly:
        // 60 degrees with r = 0.75 becomes 45.
        c->fieldOfView = targetFieldOfView * r;
    } else if (largestResizeMode == ResizeMode::Crop) {
        c->rect = PillarBox(r);
    }
}

void Camera3DResizer::NarrowResize(float currentRatio, float targetRatio) {
    engine::CameraComponent* c = camera.get();
    if (c == nullptr) {
        return;
    }
    const float q = currentRatio / targetRatio;
    if (narrowResizeMode == ResizeMode::Zoom) {
        // Widens the vertical angle on a narrow screen: 60 degrees with q = 0.75 becomes 80.
        c->fieldOfView = targetFieldOfView / q;
    } else if (narrowResizeMode == ResizeMode::Crop) {
        c->rect = LetterBox(q);
    }
}

void Camera3DResizer::OnDestroy() {
    if (engine::CameraComponent* c = camera.get()) {
        c->fieldOfView = targetFieldOfView;
    }
}

// ---- VCamera2DResizer ---------------------------------------------------------------

void VCamera2DResizer::SetOrtographicSize(float ortographicSize) {
    targetOrthographicSize = ortographicSize;
    valueChanged_ = true;
}

void VCamera2DResizer::DefaultSize() {
    if (engine::VirtualCamera* c = camera.get()) {
        // Changes the lens only; the value reaches state() when the camera's next UpdatePose
        // copies the lens.
        c->lens.orthographicSize = targetOrthographicSize;
    }
}

void VCamera2DResizer::LargestResize(float currentRatio, float targetRatio) {
    // A Lens has no viewport to cut bars from, so only Zoom acts here and Crop leaves the default
    // size.
    if (engine::VirtualCamera* c = camera.get(); c != nullptr && largestResizeMode == ResizeMode::Zoom) {
        c->lens.orthographicSize = targetOrthographicSize * (targetRatio / currentRatio);
    }
}

void VCamera2DResizer::NarrowResize(float currentRatio, float targetRatio) {
    if (engine::VirtualCamera* c = camera.get(); c != nullptr && narrowResizeMode == ResizeMode::Zoom) {
        // The same factor as target / current: size 5 with target 1.5 on a screen of 1.0 gives
        // 7.5.
        c->lens.orthographicSize = targetOrthographicSize / (currentRatio / targetRatio);
    }
}

void VCamera2DResizer::OnDestroy() {
    if (engine::VirtualCamera* c = camera.get()) {
        c->lens.orthographicSize = targetOrthographicSize;
    }
}

// ---- VCamera3DResizer ---------------------------------------------------------------

void VCamera3DResizer::SetFOV(float fieldOfView) {
    targetFieldOfView = fieldOfView;
    valueChanged_ = true;
}

void VCamera3DResizer::DefaultSize() {
    if (engine::VirtualCamera* c = camera.get()) {
        c->lens.fieldOfView = targetFieldOfView;
    }
}

void VCamera3DResizer::LargestResize(float currentRatio, float targetRatio) {
    // As in the 2D case, modes other than Zoom keep the field of view set by DefaultSize.
    if (engine::VirtualCamera* c = camera.get(); c != nullptr && largestResizeMode == ResizeMode::Zoom) {
        c->lens.fieldOfView = targetFieldOfView * (targetRatio / currentRatio);
    }
}

void VCamera3DResizer::NarrowResize(float currentRatio, float targetRatio) {
    if (engine::VirtualCamera* c = camera.get(); c != nullptr && narrowResizeMode == ResizeMode::Zoom) {
        c->lens.fieldOfView = targetFieldOfView / (currentRatio / targetRatio);
    }
}

void VCamera3DResizer::OnDestroy() {
    if (engine::VirtualCamera* c = camera.get()) {
        // Leaves the lens at its uncorrected angle, since nothing will adjust it to the screen
        // after this.
        c->lens.fieldOfView = targetFieldOfView;
    }
}

}  // namespace Zorvan
