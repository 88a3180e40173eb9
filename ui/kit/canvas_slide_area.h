// A touch area on the UI canvas: the node's pointer events drive its SlideArea.
//
// Put it on a canvas node that also carries a graphic taking pointer events (an
// image, transparent if the area is invisible), so presses reach it. The area's
// rectangle, anchors, scale and screen are read from the node when a press begins.
#pragma once

#include "engine/canvas/pointer_events.h"
#include "game/input/slide_area_host.h"

namespace Zorvan::InputControllers {

class CanvasSlideArea : public SlideAreaHost,
                        public engine::IPointerDownHandler,
                        public engine::IDragHandler,
                        public engine::IPointerUpHandler {
  public:
    void OnCreate() override;
    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

  private:
    void RefreshSurface();
};

}  // namespace Zorvan::InputControllers
