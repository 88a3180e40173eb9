/*
 * Serves static reads of two touch areas, steering and lever, to code that holds no reference to
 * the component. Each read goes through Live(), which returns the registered instance or throws,
 * so OnCreate must have run first.
 */
#include "game/input/input_manager.h"

#include <stdexcept>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Zorvan::InputControllers {

void InputManager::OnCreate() {
    // The first instance stays registered: a later one returns before reaching s_singleton, so
    // reads keep going to the first.
    if (s_singleton) {
        world().Destroy(object());
        return;
    }
    s_singleton = engine::Ref<InputManager>(this);
}

InputManager& InputManager::Live() {
    InputManager* instance = singleton();
    if (instance == nullptr) {
        throw std::logic_error("there is no input manager in the scene");
    }
    return *instance;
}

const SlideArea& InputManager::Wheel() {
    return Live().m_slideArea->area();
}

const SlideArea& InputManager::Lever() {
    return Live().m_leverArea->area();
}

float InputManager::sensitivity() {
    return Live().m_sensitivity;
}

void InputManager::SetSensitivity(float value) {
    Live().m_sensitivity = value;
}

engine::Vec2 InputManager::moveDelta() {
    // Sensitivity is applied at the read and the area's own delta stays unscaled: 0.2 at
    // sensitivity 1.5 reads as 0.3.
    return Wheel().delta() * Live().m_sensitivity;
}

bool InputManager::isWheelTouched() {
    return Wheel().isTouched();
}

engine::Vec2 InputManager::wheelTouchPosition() {
    return Wheel().touchPosition();
}

engine::Vec2 InputManager::wheelTouchPosRatio() {
    return Wheel().touchPosRatio();
}

bool InputManager::isLeverTouched() {
    return Lever().isTouched();
}

float InputManager::leverPosYRatio() {
    return Lever().touchPosRatio().y;
}

engine::Vec2 InputManager::leverTouchPosition() {
    return Lever().touchPosition();
}

std::uint32_t InputManager::wheelGrip() {
    return Wheel().grip();
}

std::uint32_t InputManager::leverGrip() {
    return Lever().grip();
}

}  // namespace Zorvan::InputControllers
