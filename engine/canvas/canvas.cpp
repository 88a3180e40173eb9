/*
 * Derives a canvas's size in its own units from the screen's pixels and the scale factor, and
 * enters or leaves the CanvasSystem as it is enabled or disabled.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/canvas_scaler.h"
#include "engine/canvas/canvas_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/world.h"

namespace engine {

float Canvas::effectiveScaleFactor() const {
    if (const CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
        return scaler->ScaleFactorFor(pixelSize());
    }
    // Zero or a negative factor falls back to 1, since size() divides by the result.
    return scaleFactor > 0.f ? scaleFactor : 1.f;
}

IVec2 Canvas::pixelSize() const {
    return world().Get<CanvasSystem>().screenSize();
}

Vec2 Canvas::size() const {
    return Vec2(pixelSize()) / effectiveScaleFactor();
}

Rect Canvas::rootRect() const {
    const Vec2 s = size();
    // At 1080x1920 pixels and factor 2 the size is 540x960, so the rectangle starts at (-270,
    // -480).
    return Rect{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

bool Canvas::isRootCanvas() const {
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt != nullptr && rt->parentRect() == nullptr;
}

void Canvas::OnCreate() {
    RequireRectTransform(object());
}

void Canvas::OnEnable() {
    world().Get<CanvasSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (CanvasSystem* system = world().TryGet<CanvasSystem>()) {
        system->Unregister(*this);
    }
}

}  // namespace engine
