// CanvasGroup: fades, disables and lets touches through a whole subtree.
//
// Alpha multiplies down the tree (a group at 0.5 under a group at 0.5 draws at 0.25).
// interactable false makes every selectable below non-interactable; blocksRaycasts
// false makes every graphic below transparent to touches, so they reach what lies
// underneath. ignoreParentGroups starts afresh from this group. Groups apply to the
// graphic on their own node as well.
#pragma once

#include "engine/core/component.h"
#include "engine/math/mathf.h"

namespace engine {

class CanvasGroup final : public Component {
  public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha);

  private:
    float alpha_ = 1.f;
};

}  // namespace engine
