// The camera brain: picks the live virtual camera and blends the main camera to it.
//
//   auto& brain = mainCamera.AddComponent<CameraBrain>();
//   brain.defaultBlend = {Ease::InOutSine, 1.5f};
//   Subscription s = brain.onCameraActivated.Subscribe([](VirtualCamera& to, VirtualCamera* from) { ... });
//
// Each frame in FramePhase::CameraBrain (after OnLateFrame) it updates every enabled
// virtual camera once, then makes live the enabled, active camera of highest priority
// (on ties the most recently enabled, prioritised or re-prioritised). When the live
// camera changes it raises onCameraActivated(to, from) and blends from the pose it was
// showing to the new camera's over defaultBlend (a duration of 0 cuts). The outgoing
// camera keeps moving during the blend while it stays enabled; a blend interrupted by
// another change starts again from the pose on screen. A camera that goes live while
// none was (the first one, or after the live camera was destroyed, as when a level is
// replaced) is cut to. The result is written to this object's transform and to
// state(), which the renderer's camera reads.
//
// Time: scaled by default, so a paused game (time scale 0) freezes blends, damping and
// noise together with what they film; set ignoreTimeScale to blend with real time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/vcam/camera_state.h"
#include "engine/vcam/virtual_camera.h"

namespace engine {

struct CameraBlend {
    Easing ease = Ease::InOutSine;
    float duration = 2.f;  // seconds; 0 = cut
};

class CameraBrain : public Component {
  public:
    CameraBlend defaultBlend;
    bool ignoreTimeScale = false;
    // (the camera that went live, the one live before it or null)
    Event<VirtualCamera&, VirtualCamera*> onCameraActivated;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // Share of the blend's duration elapsed, 1 when not blending; and the eased weight
    // of the new camera.
    float blendProgress() const;
    float blendWeight() const;
    // The live camera, or the camera being blended from.
    bool IsLive(const VirtualCamera& camera) const;

    bool hasState() const { return hasState_; }
    const CameraState& state() const { return state_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Step();
    void Activate(VirtualCamera& to);

    Subscription phase_;
    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> blendFrom_;  // empty when blending from a frozen pose
    CameraState blendFromState_;
    CameraBlend blend_;
    double blendElapsed_ = 0.0;
    bool blending_ = false;
    CameraState state_;
    bool hasState_ = false;
};

}  // namespace engine
