// ContentSizeFitter: sizes its own node to what its content asks for.
//
// A node with a text, an image or a layout group can follow that content's minimum or
// preferred size along either axis (the width first, so a wrapped text's height is
// measured at its new width). It changes the node's size with its current anchors; the
// pivot stays put, so a pivot at the top grows the node downwards.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/core/component.h"

namespace engine {

class ContentSizeFitter final : public Component {
  public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };

    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    // Resizes `self`, whose parent rectangle is `parentSize` large.
    void Apply(RectTransform& self, Vec2 parentSize) const;
};

}  // namespace engine
