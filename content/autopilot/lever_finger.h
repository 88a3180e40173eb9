// A finger on the dashboard's speed lever, as a person works it: it goes down on the
// knob where the lever is drawn and swings around the lever's base until the lever
// shows the wanted speed. The lever follows the finger's turn about its base, so the
// finger keeps to the knob.
//
//   LeverFinger lever;
//   lever.Hold(pilot, 0.8f);   // every frame while driving: the speed ratio wanted
//   lever.Lift(pilot);         // off the lever
#pragma once

#include <optional>

#include "engine/math/types.h"

namespace Zorvan::Content {

class ScreenPilot;

class LeverFinger {
  public:
    // Where on the lever the finger goes, in the lever's own units up from its base.
    static constexpr float kGripHeight = 0.6f;
    // The most the finger swings the lever in one frame, degrees.
    static constexpr float kMaxSwingPerFrame = 12.f;
    // Frames from a press to the lever's touch area counting it.
    static constexpr int kPressLagFrames = 2;

    // Puts the finger on the knob (the first call) or swings it towards `speedRatio`.
    // False when the lever is not on screen.
    bool Hold(ScreenPilot& pilot, float speedRatio);
    void Lift(ScreenPilot& pilot);
    bool down() const { return down_; }

    // The lever's base and its grip on screen, pixels; empty without a level or camera.
    struct Drawn {
        engine::Vec2 base{0.f};
        engine::Vec2 grip{0.f};
        float angle = 0.f;  // degrees, counter-clockwise on screen
    };
    static std::optional<Drawn> Find(ScreenPilot& pilot);

  private:
    bool down_ = false;
    engine::Vec2 fingerAt_{0.f};  // screen pixels
    float radius_ = 0.f;          // pixels from the base
    int framesDown_ = 0;          // since the press
};

}  // namespace Zorvan::Content
