/*
 * Finds a graphic's RectTransform through a cached Ref, and its CanvasSystem through the world.
 */
#include "engine/canvas/graphic.h"

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"

namespace engine {

void Graphic::OnCreate() {
    rectTransform_ = &RequireRectTransform(object());
}

RectTransform& Graphic::rectTransform() const {
    if (RectTransform* rt = rectTransform_.get()) {
        return *rt;
    }
    // The cached transform is gone, so the object's current one is required and cached again.
    rectTransform_ = &RequireRectTransform(object());
    return *rectTransform_;
}

CanvasSystem& Graphic::canvasSystem() const {
    return world().Get<CanvasSystem>();
}

}  // namespace engine
