// The steering step: turns the touches on the steering and lever areas into the car's
// steering ratio and target speed, and turns the level's steering wheel and lever.
//
// The game panel owns one, sets the wheel's screen position when it is laid out for a
// level (SetWheelScreenPosition), and calls Run once per frame. It acts only while the
// game is InGame. Circling the finger counter-clockwise around the wheel's screen
// position turns the wheel counter-clockwise (positive angle), which steers left; with no
// finger down the wheel returns to centre at a rate of 4 per second of its angle. When
// another finger takes the wheel (the one holding it lifted while a second was down) its
// first frame only records where it is, so the wheel never jumps.
//
// The lever tilts about its base: a finger on the lever area turns it by the angle the
// finger turns around the base's screen position (SetLeverScreenPosition), starting
// from where the lever stands when the finger goes down. So touching the knob leaves
// the speed as it is, and the knob follows the finger as it is drawn.
#pragma once

#include <cstdint>

#include "engine/math/types.h"

namespace Zorvan {
class Level;
struct GameSettings;
}  // namespace Zorvan

namespace Zorvan::InputControllers {

class SteeringStep {
  public:
    // Rate of the wheel's return to centre, per second, proportional to its angle.
    static constexpr float kWheelReturnRate = 4.f;
    // Below this angle in degrees the returning wheel snaps to 0.
    static constexpr float kWheelSnapDegrees = 1.f;

    engine::Vec2 touchPos{0.f};                   // last touch on screen, pixels
    engine::Vec2 m_wheelPos{0.f};                 // the steering wheel on screen, pixels
    engine::Vec2 m_previousWheelToTouchPos{0.f};  // zero when no finger was down
    float m_targetWheelRotZ = 0.f;                // degrees, positive counter-clockwise
    engine::Vec2 m_leverPos{0.f};                 // the lever's base on screen, pixels

    void SetWheelScreenPosition(engine::Vec2 pixels) { m_wheelPos = pixels; }
    void SetLeverScreenPosition(engine::Vec2 pixels) { m_leverPos = pixels; }

    // One frame: reads the InputManager, writes the current level's car, wheel and lever.
    void Run(float frameTime, engine::IVec2 screenSize);

    // The arithmetic of one frame, without the scene: updates the wheel angle from the
    // finger (or its absence) and returns the car's steering ratio.
    float TurnWheel(float frameTime, bool wheelTouched, engine::Vec2 wheelTouchPosition,
                    engine::IVec2 screenSize, float maxWheelRot);
    // The lever's ratio in [-1, 1] for a finger at `fingerOnScreen` (pixels), given the
    // ratio it had when this grip began.
    float TurnLever(std::uint32_t grip, engine::Vec2 fingerOnScreen, float ratioAtGrip, float maxLeverRot);

  private:
    std::uint32_t m_wheelGrip = 0;
    std::uint32_t m_leverGrip = 0;
    bool m_leverHeld = false;
    float m_leverRatio = 0.f;
    engine::Vec2 m_previousLeverToTouchPos{0.f};
};

}  // namespace Zorvan::InputControllers
