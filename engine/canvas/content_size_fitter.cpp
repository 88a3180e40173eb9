/*
 * Turns the measured size of a node's content into a sizeDelta, one axis after the other.
 */
#include "engine/canvas/content_size_fitter.h"

#include "engine/canvas/layout_source.h"

namespace engine {

void ContentSizeFitter::Apply(RectTransform& self, Vec2 parentSize) const {
    auto fit = [&](RectAxis axis, Fit mode) {
        if (mode == Fit::Unconstrained) {
            return;
        }
        // Computed anew for each axis, so the vertical pass sees the width just set.
        const Vec2 current = self.ComputeRect(Rect{0.f, 0.f, parentSize.x, parentSize.y}).size();
        const LayoutSizes s = LayoutQuery::Sizes(self, current, axis);
        const int i = static_cast<int>(axis);
        const float size = mode == Fit::MinSize ? s.min : s.preferred;
        Vec2 sizeDelta = self.sizeDelta();
        // Takes off the span between the anchors: 260 wanted in a parent 400 wide with anchors
        // 0.25 and 0.75 gives 260 - 200 = 60.
        sizeDelta[i] = size - parentSize[i] * (self.anchorMax()[i] - self.anchorMin()[i]);
        self.SetSizeDelta(sizeDelta);
    };
    fit(RectAxis::Horizontal, horizontalFit);
    fit(RectAxis::Vertical, verticalFit);
}

}  // namespace engine
