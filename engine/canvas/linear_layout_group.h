// Horizontal and vertical layout groups: children in a row or a column.
//
//   auto& row = bar.object().AddComponent<HorizontalLayoutGroup>();
//   row.padding = {24, 24, 16, 16};
//   row.spacing = 20.f;
//   row.childAlignment = TextAnchor::MiddleCenter;
//   row.childControlWidth = true;        // widths come from the children's layout sizes
//   row.childForceExpandWidth = false;
//
// Along the group's axis each child gets its minimum size, then more towards its
// preferred size as space allows, then a share of what is left by its flexible size
// (childForceExpand makes every flexible size at least 1). Across the axis a child
// fills the inner space when it is flexible, else takes its preferred size clamped to
// it, and is aligned by childAlignment. With childControl off a child keeps its own
// size along that axis and only its position is set.
#pragma once

#include "engine/canvas/layout_group.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    // Places the children from the last to the first.
    bool reverseArrangement = false;

    void Arrange(RectTransform& self, const Rect& rect) override;
    LayoutSizes LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const override;

  protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    // Each child's sizes along `axis` inside a group of `size`, into sizes_.
    void ChildSizes(const std::vector<RectTransform*>& children, Vec2 size, RectAxis axis) const;
    LayoutSizes Totals(RectAxis axis) const;
    void ArrangeAxis(const Rect& rect, const std::vector<RectTransform*>& children, RectAxis axis) const;
    bool controls(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? childControlWidth : childControlHeight;
    }
    bool expands(RectAxis axis) const {
        return axis == RectAxis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    }
    bool acrossAxis(RectAxis axis) const { return vertical_ != (axis == RectAxis::Vertical); }

    bool vertical_;
    mutable std::vector<LayoutSizes> sizes_;  // scratch, reused between calls
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
