// Canvas: the root of a screen-space UI, drawn over the 3D view.
//
//   Canvas& canvas = CreateCanvas(world, "HUD", /*sortOrder=*/10);   // ui_builders.h
//   // or by hand:
//   RectTransform& root = CreateUiObject(world, "HUD");
//   root.object().AddComponent<Canvas>().sortOrder = 10;
//   root.object().AddComponent<CanvasScaler>();    // 1080x1920 reference units
//
// A canvas on a root UI node covers the screen; everything below it is laid out in
// canvas units and drawn in hierarchy order. Canvases are drawn in increasing sort
// order (equal orders in the order they were enabled), so higher orders are on top and
// receive touches first. The scale factor (screen pixels per canvas unit) comes from a
// CanvasScaler on the same object, else from `scaleFactor`. A Canvas on a node that has
// a parent rectangle draws as part of its parent canvas; only root canvases sort.
#pragma once

#include <cstdint>

#include "engine/canvas/fwd.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/types.h"

namespace engine {

class Canvas final : public Component {
  public:
    int sortOrder = 0;
    // Screen pixels per canvas unit when there is no CanvasScaler.
    float scaleFactor = 1.f;

    // Screen pixels per canvas unit in effect now.
    float effectiveScaleFactor() const;
    // The screen the canvas covers, in pixels (CanvasSystem::screenSize()).
    IVec2 pixelSize() const;
    // The screen in canvas units.
    Vec2 size() const;
    // The root node's rectangle: the screen in canvas units, around its centre.
    Rect rootRect() const;
    bool isRootCanvas() const;
    std::uint64_t enableOrder() const { return enableOrder_; }

    // At creation: adds a RectTransform when the object has none.
    void OnCreate() override;
    // Each time it is enabled or disabled: joins or leaves the CanvasSystem's canvases.
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CanvasSystem;
    std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
