/*
 * Turns a canvas node's pointer events into SlideArea calls, describing the node's surface to the
 * area at creation and again before each press is forwarded.
 */
#include "ui/kit/canvas_slide_area.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/object.h"

namespace Zorvan::InputControllers {

namespace {
PointerEventData Forward(const engine::PointerEventData& event) {
    return {event.position, event.delta, event.pointerId};
}
}  // namespace

void CanvasSlideArea::OnCreate() {
    engine::Ref<engine::RectTransform> rect(object().GetComponent<engine::RectTransform>());
    // Looks the rectangle up on each call; a missing one or a failed conversion gives nullopt, so
    // it cannot pass for a touch at (0, 0).
    area().surface.screenPointToLocal = [rect](engine::Vec2 screen) -> std::optional<engine::Vec2> {
        engine::Vec2 local{0.f};
        if (const engine::RectTransform* rt = rect.get();
            rt != nullptr && rt->ScreenPointToLocalPoint(screen, local)) {
            return local;
        }
        return std::nullopt;
    };
    RefreshSurface();
}

void CanvasSlideArea::RefreshSurface() {
    const auto* rt = object().GetComponent<engine::RectTransform>();
    // Without a rectangle the surface keeps its earlier values; without a canvas only screenSize
    // does.
    if (rt == nullptr) {
        return;
    }
    SlideAreaSurface& s = area().surface;
    s.canvasScaleFactor = rt->canvasScaleFactor();
    s.anchorMin = rt->anchorMin();
    s.anchorMax = rt->anchorMax();
    if (const engine::Canvas* canvas = rt->canvas()) {
        s.screenSize = engine::Vec2(canvas->pixelSize());
    }
}

void CanvasSlideArea::OnPointerDown(engine::PointerEventData& event) {
    // Must precede the forwarding, so the press uses the current layout; scale, anchors and screen
    // size are not read again during the drag.
    RefreshSurface();
    area().OnPointerDown(Forward(event));
}

void CanvasSlideArea::OnDrag(engine::PointerEventData& event) {
    area().OnDrag(Forward(event));
}

void CanvasSlideArea::OnPointerUp(engine::PointerEventData& event) {
    area().OnPointerUp(Forward(event));
}

}  // namespace Zorvan::InputControllers
