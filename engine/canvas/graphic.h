// Graphic: the base of everything a canvas draws (UiImage, RawImage, Text).
//
// A graphic sits on a node with a RectTransform and fills its rectangle. It has a
// colour, a tint that selectables drive (the two multiply), and raycastTarget: whether
// touches stop at it. A graphic takes touches even when fully transparent, so an
// invisible image makes a touch area. Subclasses produce quads in the node's own space
// in Populate; the canvas maps them to the screen, multiplies in the tint and the
// group alpha and applies masks. A node draws one graphic: the first enabled one.
#pragma once

#include <vector>

#include "engine/canvas/draw_list.h"
#include "engine/canvas/fwd.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace engine {

// What a graphic needs to know to produce its quads.
struct GraphicContext {
    CanvasSystem& system;
    Rect rect;                // the node's rectangle, in its own space
    float scaleFactor = 1.f;  // screen pixels per canvas unit
};

class Graphic : public Component {
  public:
    bool raycastTarget = true;

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Multiplies the colour; set by Selectable transitions.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }

    RectTransform& rectTransform() const;
    CanvasSystem& canvasSystem() const;

    // Appends this graphic's quads in its node's space, with the graphic's colour.
    virtual void Populate(const GraphicContext& context, std::vector<CanvasQuad>& out) = 0;

    // At creation: adds a RectTransform when the object has none.
    void OnCreate() override;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    mutable Ref<RectTransform> rectTransform_;
};

}  // namespace engine
