/*
 * Lays children out in a row or column, and reports the size the whole group would like. Both
 * paths first measure the children into sizes_, which Totals then sums or maximises; arranging
 * goes on to turn those totals into positions. sizes_ holds only the latest measurement, in the
 * order of the children passed in, so ChildSizes must run for the same axis before anything reads
 * it.
 */
#include "engine/canvas/linear_layout_group.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {

void LinearLayoutGroup::ChildSizes(const std::vector<RectTransform*>& children, Vec2 size,
                                   RectAxis axis) const {
    const int i = static_cast<int>(axis);
    sizes_.clear();
    for (const RectTransform* child : children) {
        const Vec2 childSize = ChildSize(*child, size);
        LayoutSizes s;
        if (!controls(axis)) {
            // An uncontrolled child has min equal to preferred, so a shortage of space never
            // shrinks its share.
            s.min = s.preferred = childSize[i];
        } else {
            s = LayoutQuery::Sizes(*child, childSize, axis);
        }
        // Applies to uncontrolled children too: their slot grows while the child keeps its own
        // size inside it.
        if (expands(axis)) {
            s.flexible = std::max(s.flexible, 1.f);
        }
        sizes_.push_back(s);
    }
}

LayoutSizes LinearLayoutGroup::Totals(RectAxis axis) const {
    const float pad = PaddingOn(axis);
    LayoutSizes total{pad, pad, 0.f};
    const bool across = acrossAxis(axis);
    for (const LayoutSizes& s : sizes_) {
        if (across) {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        } else {
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        }
    }
    // The loop added a spacing after each child, one more than there are gaps: three children of
    // 50 with spacing 10 come to 180, less 10 is 170, plus padding.
    if (!across && !sizes_.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

LayoutSizes LinearLayoutGroup::LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const {
    ChildSizes(LayoutChildren(self), size, axis);
    return Totals(axis);
}

void LinearLayoutGroup::ArrangeAxis(const Rect& rect, const std::vector<RectTransform*>& children,
                                    RectAxis axis) const {
    const int i = static_cast<int>(axis);
    const float size = rect.size()[i];
    const bool control = controls(axis);
    const float alignment = AlignmentOnAxis(axis);
    ChildSizes(children, rect.size(), axis);

    if (acrossAxis(axis)) {
        const float inner = size - PaddingOn(axis);
        for (std::size_t k = 0; k < children.size(); ++k) {
            RectTransform& child = *children[k];
            const LayoutSizes& s = sizes_[k];
            // With inner 80, min 20 and preferred 50, a flexible child gets 80 and an inflexible
            // one 50. A min above inner wins, and the child then sticks out of the padding.
            const float required = Clamp(inner, s.min, s.flexible > 0.f ? size : s.preferred);
            const float start = StartOffset(rect, axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                const float own = s.preferred;  // the child's own size, as measured above
                SetChildAlongAxis(child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    const LayoutSizes total = Totals(axis);
    float position = axis == RectAxis::Horizontal ? padding.left : padding.top;
    float flexibleMultiplier = 0.f;
    const float surplus = size - total.preferred;
    if (surplus > 0.f) {
        if (total.flexible == 0.f) {
            // Nothing can absorb the surplus, so the whole block moves by the alignment.
            // StartOffset adds the padding itself, hence the subtraction.
            position = StartOffset(rect, axis, total.preferred - PaddingOn(axis));
        } else {
            // A surplus of 90 over flexible sizes 1 and 2 gives 30 per unit, so the children grow
            // by 30 and 60.
            flexibleMultiplier = surplus / total.flexible;
        }
    }
    float minToPreferred = 0.f;
    // Guards the division. A size of 150 between min 100 and preferred 200 gives 0.5, putting each
    // child halfway; below the total min it stays 0 and the children overflow.
    if (total.min != total.preferred) {
        minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
    }
    const std::size_t n = children.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t index = reverseArrangement ? n - 1 - k : k;
        RectTransform& child = *children[index];
        const LayoutSizes& s = sizes_[index];
        const float childSize =
            LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            const float own = s.preferred;
            SetChildAlongAxis(child, axis, position + (childSize - own) * alignment, own);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children stay evenly
        // spaced out.
        position += childSize + spacing;
    }
}

void LinearLayoutGroup::Arrange(RectTransform& self, const Rect& rect) {
    const std::vector<RectTransform*> children = LayoutChildren(self);
    // Widths first: a wrapped text's preferred height depends on the width it gets.
    ArrangeAxis(rect, children, RectAxis::Horizontal);
    // Measures the children afresh, so the heights are asked for with the widths just written.
    ArrangeAxis(rect, children, RectAxis::Vertical);
}

}  // namespace engine
