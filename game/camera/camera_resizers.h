// Screen fitting for cameras: four components that adapt a camera's field of view or
// orthographic size, or its viewport, to the screen's aspect ratio.
//
// Each resizer is set up for a target aspect ratio and a target value (the field of view
// in degrees for the 3D variants, the orthographic size for the 2D ones). Every frame it
// refits when the screen size changed, while `inAnimation` is set, or after a new target
// value: the fit starts from the full viewport and the target value, keeps them when the
// screen's aspect s equals the target's t, and otherwise applies the mode chosen for
// screens wider (s > t) or narrower (s < t) than the target:
//   Zoom   value = target value x t / s (scaled linearly, not through the tangent)
//   Crop   (plain cameras only) a viewport of the target aspect: bars left and right on
//          wider screens, top and bottom on narrower ones
//   None   nothing more
// The plain variants drive a CameraComponent; the VCamera variants the lens of a virtual
// camera (which the camera brain then hands to the main camera). When destroyed, a
// resizer puts the target value back on its camera.
//
//   auto& fit = camera.AddComponent<Camera3DResizer>();
//   fit.camera = &camera.GetComponent<engine::CameraComponent>();
//   fit.narrowResizeMode = Camera3DResizer::ResizeMode::Zoom;   // tall phones see as wide
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"
#include "engine/vcam/fwd.h"

namespace Zorvan {

// The engine's float tolerance for "approximately equal".
bool Approximately(float a, float b);

// What every resizer shares: the screen watch and the order of the fit.
class AResizer : public engine::Component {
  public:
    engine::Vec2 targetAspectRatio;
    bool inAnimation = false;

    int ScreenWidth() const { return screenSize_.x; }
    int ScreenHeight() const { return screenSize_.y; }

    void OnFrame() override;
    // Refits now for the current screen.
    void OnScreenSizeChanged();
    // The full viewport and the target value.
    virtual void DefaultSize() = 0;
    // For a screen wider than the target (currentRatio > targetRatio).
    virtual void LargestResize(float currentRatio, float targetRatio) = 0;
    // For a screen narrower than the target.
    virtual void NarrowResize(float currentRatio, float targetRatio) = 0;

  protected:
    explicit AResizer(engine::Vec2 aspect) : targetAspectRatio(aspect) {}
    // The target value changed and must be applied on the next frame.
    bool valueChanged_ = false;

  private:
    engine::IVec2 screenSize_{0, 0};
};

class Camera2DResizer : public AResizer {
  public:
    enum class ResizeMode { None = 0, Crop = 1, Zoom = 2 };

    float targetOrthographicSize = 5.f;
    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    engine::Ref<engine::CameraComponent> camera;

    Camera2DResizer() : AResizer({9.f, 16.f}) {}
    float GetOrtographicSize() const { return targetOrthographicSize; }
    void SetOrtographicSize(float ortographicSize);
    bool ortographicSizeChanged() const { return valueChanged_; }

    void DefaultSize() override;
    void LargestResize(float currentRatio, float targetRatio) override;
    void NarrowResize(float currentRatio, float targetRatio) override;
    void OnDestroy() override;
};

class Camera3DResizer : public AResizer {
  public:
    enum class ResizeMode { None = 0, Crop = 1, Zoom = 2 };

    float targetFieldOfView = 60.f;
    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    engine::Ref<engine::CameraComponent> camera;

    Camera3DResizer() : AResizer({9.f, 16.f}) {}
    float GetFOV() const { return targetFieldOfView; }
    void SetFOV(float fieldOfView);
    bool fovChanged() const { return valueChanged_; }

    void DefaultSize() override;
    void LargestResize(float currentRatio, float targetRatio) override;
    void NarrowResize(float currentRatio, float targetRatio) override;
    void OnDestroy() override;
};

class VCamera2DResizer : public AResizer {
  public:
    enum class ResizeMode { None = 0, Zoom = 1 };

    float targetOrthographicSize = 5.f;
    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::None;
    engine::Ref<engine::VirtualCamera> camera;

    VCamera2DResizer() : AResizer({16.f, 9.f}) {}
    float GetOrtographicSize() const { return targetOrthographicSize; }
    void SetOrtographicSize(float ortographicSize);
    bool ortographicSizeChanged() const { return valueChanged_; }

    void DefaultSize() override;
    void LargestResize(float currentRatio, float targetRatio) override;
    void NarrowResize(float currentRatio, float targetRatio) override;
    void OnDestroy() override;
};

class VCamera3DResizer : public AResizer {
  public:
    enum class ResizeMode { None = 0, Zoom = 1 };

    float targetFieldOfView = 60.f;
    ResizeMode largestResizeMode = ResizeMode::None;
    ResizeMode narrowResizeMode = ResizeMode::Zoom;
    engine::Ref<engine::VirtualCamera> camera;

    VCamera3DResizer() : AResizer({1242.f, 2208.f}) {}
    float GetFOV() const { return targetFieldOfView; }
    void SetFOV(float fieldOfView);
    bool fovChanged() const { return valueChanged_; }

    void DefaultSize() override;
    void LargestResize(float currentRatio, float targetRatio) override;
    void NarrowResize(float currentRatio, float targetRatio) override;
    void OnDestroy() override;
};

}  // namespace Zorvan
