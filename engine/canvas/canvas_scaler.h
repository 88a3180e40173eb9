// CanvasScaler: sizes a canvas in reference units whatever the screen's resolution.
//
// With ScaleWithScreenSize (the default) the canvas is `referenceResolution` units
// large when the screen has that aspect ratio; otherwise `matchWidthOrHeight` blends,
// in log space, between matching the width (0) and the height (1): at 0.5 a screen
// twice as wide and as tall as the reference gives the same factor as one exactly at
// it. A 540x960 screen shows a 1080x1920 reference canvas at a factor of 0.5.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class CanvasScaler final : public Component {
  public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };

    Mode mode = Mode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;
    // Matches the width on screens narrower than the reference (tall phones) and the height
    // on wider ones (tablets, landscape windows), so the whole reference stays on screen;
    // matchWidthOrHeight is then unused.
    bool matchByAspect = false;
    float constantScaleFactor = 1.f;  // ConstantPixelSize only

    // Screen pixels per canvas unit for a screen of `screenPixels`.
    float ScaleFactorFor(IVec2 screenPixels) const;
};

}  // namespace engine
