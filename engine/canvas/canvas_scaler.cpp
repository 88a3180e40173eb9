/*
 * Computes the scale factor from the width and height ratios, blending their base-2 logarithms so
 * that doubling and halving weigh the same.
 */
#include "engine/canvas/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float CanvasScaler::ScaleFactorFor(IVec2 screenPixels) const {
    if (mode == Mode::ConstantPixelSize) {
        return constantScaleFactor > 0.f ? constantScaleFactor : 1.f;
    }
    if (screenPixels.x <= 0 || screenPixels.y <= 0 || referenceResolution.x <= 0.f ||
        referenceResolution.y <= 0.f) {
        return 1.f;
    }
    // A 2160x1920 screen on a 1080x1920 reference gives logs 1 and 0; a match of 0.5 yields 2^0.5,
    // about 1.41, while matchByAspect yields 1.
    const float logWidth = std::log2(static_cast<float>(screenPixels.x) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screenPixels.y) / referenceResolution.y);
    if (matchByAspect) {
        return std::exp2(std::min(logWidth, logHeight));
    }
    return std::exp2(LerpUnclamped(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
