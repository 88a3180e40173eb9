/*
 * Merges the answers of a node's layout sources into one set of sizes, lets its LayoutElement
 * override them, and tells whether the node opts out of layout. Components that are being
 * destroyed, disabled or inactive count for nothing in either query.
 */
#include "engine/canvas/layout_source.h"

#include <algorithm>

#include "engine/canvas/layout_element.h"

namespace engine {

namespace {
bool Live(const Component* c) {
    return c != nullptr && !c->destroying() && c->isActiveAndEnabled();
}
}  // namespace

bool LayoutQuery::Ignored(const RectTransform& node) {
    const LayoutElement* e = node.parts().element;
    return Live(e) && e->ignoreLayout;
}

LayoutSizes LayoutQuery::Sizes(const RectTransform& node, Vec2 nodeSize, RectAxis axis) {
    const RectTransform::Parts& parts = node.parts();
    LayoutSizes out;
    for (const auto& [component, source] : parts.sources) {
        if (!Live(component)) {
            continue;
        }
        const LayoutSizes s = source->LayoutSizesFor(node, nodeSize, axis);
        // Each field takes its own maximum, so min may come from one source and preferred from
        // another.
        out.min = std::max(out.min, s.min);
        out.preferred = std::max(out.preferred, s.preferred);
        out.flexible = std::max(out.flexible, s.flexible);
    }
    if (const LayoutElement* e = parts.element; Live(e)) {
        const bool horizontal = axis == RectAxis::Horizontal;
        const float min = horizontal ? e->minWidth : e->minHeight;
        const float preferred = horizontal ? e->preferredWidth : e->preferredHeight;
        const float flexible = horizontal ? e->flexibleWidth : e->flexibleHeight;
        if (min >= 0.f) {
            out.min = min;
        }
        if (preferred >= 0.f) {
            out.preferred = preferred;
        }
        if (flexible >= 0.f) {
            out.flexible = flexible;
        }
    }
    // Must follow the overrides: a minWidth of 100 with a preferredWidth of 60 reports 100 for
    // both.
    out.preferred = std::max(out.preferred, out.min);
    return out;
}

}  // namespace engine
