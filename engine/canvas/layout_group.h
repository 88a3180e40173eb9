// LayoutGroup: the base of the groups that size and place their children.
//
// The layout pass (FramePhase::Layout) calls Arrange on a group's node before it visits
// the children, so the anchors, positions and sizes it writes are what the children
// are drawn with in the same frame. Children that are inactive, lack a RectTransform or
// carry a LayoutElement with ignoreLayout are left alone. Positions run from the
// group's top-left corner inwards by the padding; childAlignment places the block of
// children when it is smaller than the space inside the padding.
#pragma once

#include <vector>

#include "engine/canvas/layout_source.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"

namespace engine {

struct RectOffset {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutGroup : public Component, public ILayoutSource {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sizes and places the children of `self` (the group's own node), whose rectangle
    // is `rect`.
    virtual void Arrange(RectTransform& self, const Rect& rect) = 0;

  protected:
    std::vector<RectTransform*> LayoutChildren(const RectTransform& self) const;
    // 0 at the left or top, 0.5 in the middle, 1 at the right or bottom.
    float AlignmentOnAxis(RectAxis axis) const;
    float PaddingOn(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? padding.horizontal() : padding.vertical();
    }
    // Where a block `requiredSpace` long (padding excluded) starts, from the top-left edge.
    float StartOffset(const Rect& rect, RectAxis axis, float requiredSpace) const;
    // Anchors the child to the group's left (or top) edge, `position` in from it, `size` long.
    static void SetChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size);
    // The child's size inside a group of `size`.
    static Vec2 ChildSize(const RectTransform& child, Vec2 size) {
        return child.ComputeRect(Rect{0.f, 0.f, size.x, size.y}).size();
    }
};

}  // namespace engine
