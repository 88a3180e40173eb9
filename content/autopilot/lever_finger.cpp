/*
 * Works the drawn lever with one synthetic finger, one small step a call. Hold projects the lever
 * to screen pixels through Find, then either presses on the knob or moves the finger along a
 * circle around the base. The error it corrects comes from the angle the lever shows, not from the
 * moves made so far, so it has to be called again each frame until the two agree.
 */
#include "content/autopilot/lever_finger.h"

#include <algorithm>
#include <cmath>

#include "app/application_manager.h"
#include "content/autopilot/screen_pilot.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/render/camera_component.h"
#include "game/game_manager.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"

namespace Zorvan::Content {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

std::optional<LeverFinger::Drawn> LeverFinger::Find(ScreenPilot& pilot) {
    GameManager* game = GameManager::Instance();
    Level* level = game != nullptr ? game->level() : nullptr;
    const engine::CameraComponent* camera = engine::CameraComponent::main(pilot.world());
    if (level == nullptr || !level->leverTransform || camera == nullptr) {
        return std::nullopt;
    }
    const engine::Transform& lever = level->leverTransform->transform();
    const engine::Vec3 base = camera->WorldToScreenPoint(lever.position());
    const engine::Vec3 grip = camera->WorldToScreenPoint(lever.TransformPoint({0.f, kGripHeight, 0.f}));
    Drawn drawn;
    drawn.base = {base.x, base.y};
    drawn.grip = {grip.x, grip.y};
    // Signed around zero, so 350 degrees reads as -10 and compares with the signed target in Hold.
    drawn.angle = engine::DeltaAngle(0.f, lever.localEulerAngles().z);
    return drawn;
}

bool LeverFinger::Hold(ScreenPilot& pilot, float speedRatio) {
    const std::optional<Drawn> drawn = Find(pilot);
    if (!drawn) {
        return false;
    }
    const engine::IVec2 screen = pilot.world().Get<engine::Input>().screenSize();
    const bool onScreen = drawn->grip.x > 0.f && drawn->grip.y > 0.f &&
                          drawn->grip.x < static_cast<float>(screen.x) &&
                          drawn->grip.y < static_cast<float>(screen.y);
    if (!down_) {
        if (!onScreen) {
            return false;
        }
        // The radius is fixed at the press; the floor of one pixel keeps the finger's circle from
        // shrinking to a point.
        radius_ = std::max(glm::length(drawn->grip - drawn->base), 1.f);
        fingerAt_ = drawn->grip;
        pilot.fingers().Press(ScreenPilot::kLeverFinger, drawn->grip);
        down_ = true;
        framesDown_ = 0;
        return true;
    }
    if (++framesDown_ > kPressLagFrames && !InputControllers::InputManager::isLeverTouched()) {
        // The press went where the lever's touch area was not (yet): lift and press again.
        Lift(pilot);
        return true;
    }
    const float maxLeverRot = ApplicationManager::config().game.maxLeverRot;
    const float wanted = std::clamp(speedRatio, -1.f, 1.f) * maxLeverRot;
    // A move shows on the lever a frame or two later: a share of what is left to go each
    // frame reaches the wanted angle without swinging past it.
    const float swing = std::clamp(0.3f * (wanted - drawn->angle), -kMaxSwingPerFrame, kMaxSwingPerFrame);
    // With 40 degrees left the swing is the full 12, with 10 left it is 3; below about 0.17 left
    // the finger rests.
    if (std::abs(swing) < 0.05f) {
        return true;
    }
    const engine::Vec2 arm = fingerAt_ - drawn->base;
    // Measured from straight up, counter-clockwise positive: an arm of (-1, 0) gives 90 degrees.
    // The next line is the inverse, so both change together.
    const float a = std::atan2(-arm.x, arm.y) + swing * kRadiansPerDegree;
    fingerAt_ = drawn->base + radius_ * engine::Vec2(-std::sin(a), std::cos(a));
    pilot.fingers().Move(ScreenPilot::kLeverFinger, fingerAt_);
    return true;
}

void LeverFinger::Lift(ScreenPilot& pilot) {
    if (down_) {
        pilot.fingers().Cancel(ScreenPilot::kLeverFinger);
        down_ = false;
    }
}

}  // namespace Zorvan::Content
