/*
 * Runs once per frame while enabled: updates the virtual cameras, asks the registry for the best
 * one, and writes the resulting pose to the transform. A change of camera goes through Activate,
 * which decides between a cut and a blend and stores the starting pose. Step then mixes from that
 * pose until the duration has run out. The last state_ written is kept, because the next blend
 * starts from it.
 */
#include "engine/vcam/camera_brain.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/vcam/virtual_camera_registry.h"

namespace engine {

namespace {
bool Showing(const VirtualCamera* c) {
    return c != nullptr && !c->destroying() && c->isActiveAndEnabled();
}
}  // namespace

float CameraBrain::blendProgress() const {
    if (!blending_ || blend_.duration <= 0.f) {
        return 1.f;
    }
    // With 0.5 s elapsed of a 2 s blend this gives 0.25.
    return std::clamp(static_cast<float>(blendElapsed_ / blend_.duration), 0.f, 1.f);
}

float CameraBrain::blendWeight() const {
    return blending_ ? blend_.ease(blendProgress()) : 1.f;
}

bool CameraBrain::IsLive(const VirtualCamera& camera) const {
    return live_.get() == &camera || (blending_ && blendFrom_.get() == &camera);
}

void CameraBrain::OnEnable() {
    phase_ = world().phase(FramePhase::CameraBrain).Subscribe([this] { Step(); });
}

void CameraBrain::OnDisable() {
    phase_.Reset();
}

void CameraBrain::Activate(VirtualCamera& to) {
    VirtualCamera* from = live_.get();
    if (from != nullptr && from->destroying()) {
        from = nullptr;  // gone with its level: nothing to blend from
    }
    if (from != nullptr && hasState_ && defaultBlend.duration > 0.f) {
        // Mid-blend the screen shows a mix, and a disabled camera no longer moves:
        // both blend from the pose last shown, frozen.
        blendFrom_ = blending_ || !Showing(from) ? Ref<VirtualCamera>() : Ref<VirtualCamera>(from);
        // Stored even when the outgoing camera is still followed, so there is a pose to fall back
        // on if it is disabled or destroyed mid-blend.
        blendFromState_ = state_;
        blend_ = defaultBlend;
        blendElapsed_ = 0.0;
        blending_ = true;
    } else {
        blending_ = false;
        blendFrom_.reset();
    }
    // Assigned before the event, so handlers that ask for the live camera get the new one.
    live_ = Ref<VirtualCamera>(&to);
    onCameraActivated.Invoke(to, from);
}

void CameraBrain::Step() {
    const Time& t = time();
    const float dt = ignoreTimeScale ? t.unscaledDeltaTime : t.frameDeltaTime;
    auto& registry = world().Get<VirtualCameraRegistry>();
    for (VirtualCamera* c : registry.cameras()) {
        // A camera already updated this frame is left alone, or dt would be applied to it twice.
        if (c->lastUpdateFrame() != t.frameCount) {
            c->UpdatePose(dt);
        }
    }

    VirtualCamera* best = registry.Best();
    if (best != nullptr && best != live_.get()) {
        // No time is added on the frame of the switch, so a blend begins at progress 0.
        Activate(*best);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    // Read after Activate, whose handlers may have disabled or destroyed the camera.
    VirtualCamera* live = live_.get();
    if (!Showing(live)) {
        // Nothing to film: the camera keeps its last pose.
        blending_ = false;
        return;
    }

    CameraState out = live->state();
    if (blending_) {
        if (VirtualCamera* from = blendFrom_.get(); Showing(from)) {
            // Refreshed while the outgoing camera shows. Once it stops, the last copy stays as a
            // frozen pose.
            blendFromState_ = from->state();
        }
        if (blendProgress() >= 1.f) {
            blending_ = false;
            blendFrom_.reset();
        } else {
            out = BlendCameraStates(blendFromState_, out, blendWeight());
        }
    }
    state_ = out;
    hasState_ = true;
    transform().SetPositionAndRotation(state_.position, state_.rotation);
}

}  // namespace engine
