// The steering step: turns the touches on the steering and lever areas into the car's
// steering ratio and target speed, and turns the level's steering wheel and lever.
//
// The game panel owns one, sets the wheel's screen position when it is laid out for a
// level (SetWheelScreenPosition), and calls Run once per frame. It acts only while the
// game is InGame. Circling the finger counter-clockwise around the wheel's screen
// position turns the wheel counter-clockwise (positive angle), which steers left; with no
// finger down the wheel returns to centre at a rate of 4 per second of its angle.
#pragma once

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

    void SetWheelScreenPosition(engine::Vec2 pixels) { m_wheelPos = pixels; }

    // One frame: reads the InputManager, writes the current level's car, wheel and lever.
    void Run(float frameTime, engine::IVec2 screenSize);

    // The arithmetic of one frame, without the scene: updates the wheel angle from the
    // finger (or its absence) and returns the car's steering ratio.
    float TurnWheel(float frameTime, bool wheelTouched, engine::Vec2 wheelTouchPosition,
                    engine::IVec2 screenSize, float maxWheelRot);
};

}  // namespace Zorvan::InputControllers
