/*
 * Computes a virtual camera's pose for a frame and keeps its place in the registry up to date.
 * UpdatePose starts from the camera's own transform, applies follow and then look-at, writes the
 * result back, and builds state_ from it with dutch and noise added. Enabling registers the camera
 * and arms a snap, so its first update skips damping. Activation stamps come from the registry's
 * counter, which makes them comparable between cameras.
 */
#include "engine/vcam/virtual_camera.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/tween/value_tween.h"
#include "engine/vcam/camera_noise.h"
#include "engine/vcam/virtual_camera_registry.h"

namespace engine {

namespace {

// ln(100): after `damping` seconds 1% of the gap is left.
constexpr float kLn100 = 4.60517019f;

// The exponential makes damping independent of frame rate: with damping 0.3, one step of 0.3 s
// closes 0.99 of the gap, and two of 0.15 s close 0.9 each, leaving the same 0.01. Zero damping is
// tested first, so a rigid camera follows even when dt is 0.
float DampFactor(float damping, float dt) {
    if (damping <= 0.f) {
        return 1.f;
    }
    if (dt <= 0.f) {
        return 0.f;
    }
    return 1.f - std::exp(-kLn100 * dt / damping);
}

Quat FollowFrame(const Transform& target, FollowSpace space) {
    switch (space) {
        case FollowSpace::World:
            return IdentityQuat();
        case FollowSpace::Target:
            return target.rotation();
        case FollowSpace::TargetYaw: {
            const Vec3 f = target.forward();
            // A target looking almost straight up or down has no usable heading, so the offset
            // falls back to world axes.
            if (f.x * f.x + f.z * f.z < 1e-10f) {
                return IdentityQuat();
            }
            // Heading is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
            return AngleAxis(glm::degrees(std::atan2(f.x, f.z)), kUp);
        }
    }
    return IdentityQuat();
}

bool Alive(const Object* o) {
    return o != nullptr && !o->destroying();
}

}  // namespace

void VirtualCamera::SetPriority(int priority) {
    if (priority != priority_) {
        priority_ = priority;
        Restamp();
    }
}

void VirtualCamera::Prioritize() {
    Restamp();
}

void VirtualCamera::Restamp() {
    stamp_ = world().Get<VirtualCameraRegistry>().NextStamp();
}

void VirtualCamera::OnEnable() {
    auto& registry = world().Get<VirtualCameraRegistry>();
    registry.Register(*this);
    stamp_ = registry.NextStamp();
    snap_ = true;
    // Gives state() a pose before the first UpdatePose.
    state_.position = transform().position();
    state_.rotation = transform().rotation();
    state_.lens = lens;
}

void VirtualCamera::OnDisable() {
    if (auto* registry = world().TryGet<VirtualCameraRegistry>()) {
        registry->Unregister(*this);
    }
}

void VirtualCamera::UpdatePose(float dt) {
    updatedFrame_ = time().frameCount;
    Transform& self = transform();
    Vec3 position = self.position();
    Quat rotation = self.rotation();
    bool moved = false;

    if (Object* target = follow_.get(); Alive(target)) {
        const Quat frame = FollowFrame(target->transform(), followSpace);
        const Vec3 desired = target->transform().position() + frame * followOffset;
        if (snap_) {
            position = desired;
        } else {
            // Damped per axis of the follow space.
            Vec3 gap = glm::inverse(frame) * (desired - position);
            gap.x *= DampFactor(followDamping.x, dt);
            gap.y *= DampFactor(followDamping.y, dt);
            gap.z *= DampFactor(followDamping.z, dt);
            position += frame * gap;
        }
        moved = true;
    }
    if (Object* target = lookAt_.get(); Alive(target)) {
        // Aims from the position just computed, so follow has to run before look-at.
        const Vec3 aim = target->transform().position() + lookAtOffset - position;
        // With the target at the camera's own position there is no direction to face, and the
        // rotation stands.
        if (glm::dot(aim, aim) > 1e-12f) {
            const Quat desired = LookRotation(aim, kUp);
            rotation =
                snap_ ? desired : detail::SlerpShortest(rotation, desired, DampFactor(lookAtDamping, dt));
            moved = true;
        }
    }
    // Cleared even if no target was alive, so a snap request lasts for one update.
    snap_ = false;
    if (moved) {
        self.SetPositionAndRotation(position, rotation);
    }

    state_.position = position;
    // Dutch and noise go into state_ only; in the transform they would become the start of the
    // next update and build up.
    state_.rotation = rotation * AngleAxis(lens.dutch, kForward);
    state_.lens = lens;
    if (CameraNoise* noise = GetComponent<CameraNoise>(); noise != nullptr && noise->isActiveAndEnabled()) {
        noise->Advance(dt);
        const NoiseSample s = noise->Current();
        // The offset is turned by the rotation before dutch, so roll does not swing it.
        state_.position += rotation * s.position;
        state_.rotation = state_.rotation * FromEuler(s.rotation);
    }
}

}  // namespace engine
