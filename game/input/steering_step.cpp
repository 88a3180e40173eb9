/*
 * Turns finger movement around two fixed screen points into a steering ratio and a speed ratio,
 * frame by frame. Run reads the touches from InputManager, lets TurnWheel and TurnLever do the
 * arithmetic, then writes the results to the player and the two level objects. Both methods keep
 * the last vector from their centre to the finger and add the signed angle to the new one, so the
 * centres must be set beforehand.
 */
#include "game/input/steering_step.h"

#include <algorithm>
#include <cmath>

#include "app/app_state.h"
#include "game/game_manager.h"
#include "game/input/input_manager.h"
#include "game/level/level.h"
#include "game/vehicle/player_controller.h"

namespace Zorvan::InputControllers {

namespace {

// The limit is a length of 0.00001; a zero vector stands for "no previous finger position".
bool IsZero(engine::Vec2 v) {
    return v.x * v.x + v.y * v.y < 1e-10f;
}

// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b) {
    const float lengths = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
    if (lengths < 1e-15f) {
        return 0.f;
    }
    // Rounding can push the quotient just past 1 for parallel vectors; acos would then give NaN,
    // which would stick in the summed angle.
    const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.f, 1.f);
    return std::acos(cosine) * 57.29578f;
}

void SetLocalZ(engine::Object& object, float z) {
    engine::Transform& t = object.transform();
    const engine::Vec3 e = t.localEulerAngles();
    t.SetLocalEulerAngles(engine::Vec3(e.x, e.y, z));
}

}  // namespace

float SteeringStep::TurnWheel(float frameTime, bool wheelTouched, engine::Vec2 wheelTouchPosition,
                              engine::IVec2 screenSize, float maxWheelRot) {
    if (wheelTouched) {
        // The area's pivot sits at the screen centre; the halves are whole pixels.
        touchPos = wheelTouchPosition +
                   engine::Vec2(static_cast<float>(screenSize.x / 2), static_cast<float>(screenSize.y / 2));
        const engine::Vec2 v = touchPos - m_wheelPos;
        if (!IsZero(m_previousWheelToTouchPos)) {
            float alpha = UnsignedAngle(m_previousWheelToTouchPos, v);
            // The sign of the cross product supplies the direction: from (100, 0) to (0, 100) it
            // is 10000 and alpha stays +90, the reverse gives -10000 and -90.
            const float crossZ = m_previousWheelToTouchPos.x * v.y - m_previousWheelToTouchPos.y * v.x;
            if (crossZ < 0.f) {
                alpha = -alpha;
            }
            m_targetWheelRotZ += alpha;
            // The excess is dropped, not stored, so turning back from the limit moves the wheel at
            // once.
            if (m_targetWheelRotZ > maxWheelRot) {
                m_targetWheelRotZ = maxWheelRot;
            } else if (m_targetWheelRotZ < -maxWheelRot) {
                m_targetWheelRotZ = -maxWheelRot;
            }
        }
        // The first frame of a touch only records where the finger is.
        m_previousWheelToTouchPos = v;
    } else {
        m_previousWheelToTouchPos = engine::Vec2(0.f);
        if (m_targetWheelRotZ != 0.f) {
            // Proportional decay: 50 degrees at a frame time of 0.02 s becomes 50 - 50 * 4 * 0.02
            // = 46. It would only creep towards 0, hence the snap.
            m_targetWheelRotZ += m_targetWheelRotZ * -kWheelReturnRate * frameTime;
            if (m_targetWheelRotZ > -kWheelSnapDegrees && m_targetWheelRotZ < kWheelSnapDegrees) {
                m_targetWheelRotZ = 0.f;
            }
        }
    }
    // A clockwise wheel (negative angle) steers right (positive ratio).
    return -m_targetWheelRotZ / maxWheelRot;
}

// The first frame of a grip takes ratioAtGrip and turns nothing; later frames ignore that argument
// and add to the stored ratio. With maxLeverRot 30, a counter-clockwise turn of 15 degrees takes
// 0.2 to 0.7.
float SteeringStep::TurnLever(std::uint32_t grip, engine::Vec2 fingerOnScreen, float ratioAtGrip,
                              float maxLeverRot) {
    const engine::Vec2 v = fingerOnScreen - m_leverPos;
    if (!m_leverHeld || grip != m_leverGrip) {
        m_leverHeld = true;
        m_leverGrip = grip;
        m_leverRatio = std::clamp(ratioAtGrip, -1.f, 1.f);
    } else if (!IsZero(m_previousLeverToTouchPos) && !IsZero(v)) {
        float alpha = UnsignedAngle(m_previousLeverToTouchPos, v);
        if (m_previousLeverToTouchPos.x * v.y - m_previousLeverToTouchPos.y * v.x < 0.f) {
            alpha = -alpha;
        }
        // Counter-clockwise on screen tilts the lever forward (positive angle).
        m_leverRatio = std::clamp(m_leverRatio + alpha / maxLeverRot, -1.f, 1.f);
    }
    m_previousLeverToTouchPos = v;
    return m_leverRatio;
}

void SteeringStep::Run(float frameTime, engine::IVec2 screenSize) {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr || manager->gameState() != GameManager::GameState::InGame) {
        return;
    }
    Level* level = manager->level();
    if (level == nullptr) {
        return;
    }
    const GameSettings& s = AppStateOf(manager->world()).config().game;
    // The grip also reveals a lift and a new press that fall between two frames, when the wheel is
    // never seen untouched.
    if (const std::uint32_t grip = InputManager::wheelGrip(); grip != m_wheelGrip) {
        // Another finger holds the wheel: its first frame only records where it is.
        m_wheelGrip = grip;
        m_previousWheelToTouchPos = engine::Vec2(0.f);
    }
    const float ratio = TurnWheel(frameTime, InputManager::isWheelTouched(),
                                  InputManager::wheelTouchPosition(), screenSize, s.maxWheelRot);
    SetLocalZ(*level->wheelTransform, m_targetWheelRotZ);
    PlayerController& player = *level->m_player;
    player.turnRatio = ratio;

    if (InputManager::isLeverTouched()) {
        const engine::Vec2 finger =
            InputManager::leverTouchPosition() +
            engine::Vec2(static_cast<float>(screenSize.x / 2), static_cast<float>(screenSize.y / 2));
        const float r =
            TurnLever(InputManager::leverGrip(), finger, player.targetSpeed / s.maxSpeed, s.maxLeverRot);
        player.SetTargetSpeedRatio(r);
        SetLocalZ(*level->leverTransform, r * s.maxLeverRot);
    } else {
        // With no finger the speed and the lever stay as they are, unlike the wheel; clearing the
        // hold makes the next touch start from the current target speed.
        m_leverHeld = false;
        m_previousLeverToTouchPos = engine::Vec2(0.f);
    }
}

}  // namespace Zorvan::InputControllers
