// Pointer events: what a component implements to react to touches on the canvas.
//
//   class SlideArea : public Component, public IPointerDownHandler, public IDragHandler,
//                     public IPointerUpHandler {
//       void OnPointerDown(PointerEventData& e) override { ... e.position ... }
//       void OnDrag(PointerEventData& e) override { ... e.delta ... }
//       void OnPointerUp(PointerEventData& e) override { ... }
//   };
//
// Each finger is routed on its own (PointerRouter). A press goes to the topmost graphic
// under the finger that takes touches; the event then goes to the nearest object, from
// that graphic's object up through its ancestors, that has an active, enabled
// component implementing the handler, and to every such component on that object.
//   - down: at the press; that object becomes `pointerPress` (or, when nothing handles
//     down, the nearest click handler does)
//   - up: at the release (or cancel), to pointerPress
//   - click: at the release, when the click handler under the finger is pointerPress
//     and no drag took the press away
//   - initialize-potential-drag, begin-drag, drag, end-drag: to the nearest drag
//     handler under the press; dragging begins once the finger has moved the router's
//     drag threshold from where it pressed (at once when useDragThreshold is cleared in
//     OnInitializePotentialDrag). When the drag handler is not the pressed object, the
//     press gets its up event when the drag begins and will not click.
//   - enter, exit: as the finger comes over or leaves an object and its ancestors; a
//     finger lifted leaves everything
//   - select, deselect: a press selects the nearest select handler under it (or nothing)
//     and deselects the previous one
// Positions are screen pixels, origin bottom-left, y up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};  // movement of this event
    Vec2 pressPosition{0.f};
    Ref<Object> pointerPress;     // the object that handled down (or would click)
    Ref<Object> rawPointerPress;  // the object of the graphic that was pressed
    Ref<Object> pointerDrag;      // the object that handles the drag
    Ref<Object> pointerEnter;     // the object of the graphic under the finger now
    Ref<Object> lastPress;        // pointerPress of the previous press of this finger
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    double pressTime = 0.0;            // unscaled seconds
    std::vector<Ref<Object>> hovered;  // objects that were sent enter and not yet exit
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(PointerEventData& event) = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(PointerEventData& event) = 0;
};

}  // namespace engine
