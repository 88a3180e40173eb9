// The input facade of the scene: the steering area and the lever area, read through
// statics. One per scene; a second instance destroys its own scene object. The template
// sets m_slideArea and m_leverArea.
//
//   if (InputManager::isWheelTouched()) { Vec2 p = InputManager::wheelTouchPosition(); ... }
//
// The statics throw std::logic_error when there is no live instance.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/input/slide_area_host.h"

namespace Zorvan::InputControllers {

class InputManager : public engine::Component {
  public:
    engine::Ref<SlideAreaHost> m_slideArea;  // steering
    engine::Ref<SlideAreaHost> m_leverArea;
    float m_sensitivity = 1.f;

    static InputManager* singleton() { return s_singleton.get(); }
    static float sensitivity();
    static void SetSensitivity(float value);
    static engine::Vec2 moveDelta();
    static bool isWheelTouched();
    static engine::Vec2 wheelTouchPosition();
    static engine::Vec2 wheelTouchPosRatio();
    static bool isLeverTouched();
    static float leverPosYRatio();
    // The lever area's touch position relative to its pivot, in pixels.
    static engine::Vec2 leverTouchPosition();
    // Change whenever another finger takes the area (SlideArea::grip).
    static std::uint32_t wheelGrip();
    static std::uint32_t leverGrip();

    void OnCreate() override;

  private:
    static InputManager& Live();
    static const SlideArea& Wheel();
    static const SlideArea& Lever();

    static inline engine::Ref<InputManager> s_singleton;
};

}  // namespace Zorvan::InputControllers
