// Virtual cameras: shots that the camera brain chooses between and blends.
//
//   auto& shot = world.CreateObject("ChaseCam").AddComponent<VirtualCamera>();
//   shot.SetFollow(&car);  shot.followOffset = {0, 3, -6};  shot.followSpace = FollowSpace::TargetYaw;
//   shot.SetLookAt(&car);  shot.lookAtDamping = 0.3f;
//   shot.SetPriority(10);  // the enabled camera of highest priority is live
//
// Each frame, in FramePhase::CameraBrain, the brain updates every enabled virtual camera
// (live or not, so a camera about to go live is already in place): with a follow target
// it moves towards target + offset; with a look-at target it turns to face target +
// lookAtOffset; otherwise its own transform's position or rotation stands. The result is
// written back to the camera's own transform, so clearing a target leaves the camera
// where it is. Dutch and the noise of a CameraNoise on the same object are then added
// on top to give state(), the pose the brain uses.
//
// Damping is the time in seconds the camera takes to close 99% of a gap (0 = rigid),
// per axis of the follow space for the position. Ties of priority go to the camera
// enabled, prioritised or given a new priority most recently.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/vcam/camera_state.h"

namespace engine {

enum class FollowSpace {
    World,      // the offset is in world axes
    TargetYaw,  // the offset turns with the target's heading only (stays level)
    Target,     // the offset turns with the target's full rotation
};

class VirtualCamera : public Component {
  public:
    Vec3 followOffset{0.f};
    FollowSpace followSpace = FollowSpace::World;
    Vec3 followDamping{0.f};
    Vec3 lookAtOffset{0.f};  // world axes
    float lookAtDamping = 0.f;
    Lens lens;

    int priority() const { return priority_; }
    // A new value counts as the most recent activation for ties.
    void SetPriority(int priority);
    // Wins ties of priority from now on, as if just enabled.
    void Prioritize();
    std::uint64_t activationStamp() const { return stamp_; }

    Object* follow() const { return follow_.get(); }
    Object* lookAt() const { return lookAt_.get(); }
    void SetFollow(Object* target) { follow_ = Ref<Object>(target); }
    void SetLookAt(Object* target) { lookAt_ = Ref<Object>(target); }

    // Moves the camera one frame towards its targets; the brain calls this once a frame.
    void UpdatePose(float dt);
    // The next update goes straight to the targets, without damping.
    void SnapToTargets() { snap_ = true; }
    const CameraState& state() const { return state_; }
    std::int64_t lastUpdateFrame() const { return updatedFrame_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Restamp();

    int priority_ = 0;
    std::uint64_t stamp_ = 0;
    Ref<Object> follow_;
    Ref<Object> lookAt_;
    CameraState state_;
    bool snap_ = true;
    std::int64_t updatedFrame_ = -1;
};

}  // namespace engine
