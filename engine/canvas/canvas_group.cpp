#include "engine/canvas/canvas_group.h"

#include "engine/core/world.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    alpha = Clamp01(alpha);
    if (alpha != alpha_) {
        alpha_ = alpha;
        world().CountEdit();  // the alpha is part of what the layout pass records
    }
}

}  // namespace engine
