// The scene component that carries a SlideArea: it resets the area when enabled and at
// start, and runs its frame update with the keyboard's raw axes. The canvas graphic of
// the area forwards its pointer events to area().
#pragma once

#include "engine/core/component.h"
#include "game/input/slide_area.h"

namespace Zorvan::InputControllers {

class SlideAreaHost : public engine::Component {
  public:
    SlideArea& area() { return area_; }
    const SlideArea& area() const { return area_; }

    void OnEnable() override { area_.OnEnable(); }
    void OnStart() override { area_.OnStart(); }
    void OnFrame() override;

  private:
    SlideArea area_;
};

}  // namespace Zorvan::InputControllers
