// What layout groups and fitters ask of a node: its minimum, preferred and flexible size
// along an axis. Texts, images and layout groups answer; a LayoutElement overrides.
#pragma once

#include "engine/canvas/rect_transform.h"

namespace engine {

struct LayoutSizes {
    float min = 0.f;
    float preferred = 0.f;
    // Share of the space left over after every preferred size was met (0 = none).
    float flexible = 0.f;
};

class ILayoutSource {
  public:
    virtual ~ILayoutSource() = default;
    // `self` is the node the source sits on and `size` its current size (its width is
    // already final when the vertical sizes are asked for, so wrapped text can answer
    // its height).
    virtual LayoutSizes LayoutSizesFor(const RectTransform& self, Vec2 size, RectAxis axis) const = 0;
};

// The sizes of a node as its parent's layout sees them: the largest of its enabled
// sources, then the values its LayoutElement sets; preferred is at least min.
struct LayoutQuery {
    static LayoutSizes Sizes(const RectTransform& node, Vec2 nodeSize, RectAxis axis);
    // The same with the node's size computed from its parents.
    static LayoutSizes Sizes(const RectTransform& node, RectAxis axis) {
        return Sizes(node, node.size(), axis);
    }
    // A node with an enabled LayoutElement marked ignoreLayout is left where it is.
    static bool Ignored(const RectTransform& node);
};

}  // namespace engine
