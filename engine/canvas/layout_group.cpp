/*
 * Supplies the shared steps of layout groups: collecting the children that take part, turning
 * childAlignment into a fraction, and writing a child's rectangle one axis at a time, with the
 * axis value as vector index.
 */
#include "engine/canvas/layout_group.h"

#include "engine/core/object.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::LayoutChildren(const RectTransform& self) const {
    std::vector<RectTransform*> out;
    const Object& o = self.object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object& child = o.child(i);
        if (!child.activeInHierarchy() || child.destroying()) {
            continue;
        }
        RectTransform* rt = child.GetComponent<RectTransform>();
        if (rt != nullptr && !LayoutQuery::Ignored(*rt)) {
            out.push_back(rt);
        }
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(RectAxis axis) const {
    const int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so 7 %
    // 3 = 1 gives 0.5 across and 7 / 3 = 2 gives 1 down.
    return axis == RectAxis::Horizontal ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(const Rect& rect, RectAxis axis, float requiredSpace) const {
    const int i = static_cast<int>(axis);
    const float surplus = rect.size()[i] - (requiredSpace + PaddingOn(axis));
    const float start = axis == RectAxis::Horizontal ? padding.left : padding.top;
    // Width 200, padding 10 on each side and 100 required leave a surplus of 80, so a centred
    // block starts at 10 + 40 = 50.
    return start + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, RectAxis axis, float position, float size) {
    const int i = static_cast<int>(axis);
    Vec2 min = child.anchorMin();
    Vec2 max = child.anchorMax();
    // With both anchors equal, sizeDelta is the child's size itself, whatever the group measures.
    min[i] = max[i] = axis == RectAxis::Horizontal ? 0.f : 1.f;
    child.SetAnchors(min, max);
    Vec2 sizeDelta = child.sizeDelta();
    sizeDelta[i] = size;
    child.SetSizeDelta(sizeDelta);
    Vec2 p = child.anchoredPosition();
    // Horizontal positions grow rightwards from the left edge, vertical ones downwards
    // from the top edge, while anchored positions grow up.
    p[i] = axis == RectAxis::Horizontal ? position + size * child.pivot().x
                                        : -position - size * (1.f - child.pivot().y);
    child.SetAnchoredPosition(p);
}

}  // namespace engine
