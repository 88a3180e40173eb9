// Keeps the HUD's two touch areas over the dashboard parts they drive, whatever the
// screen's shape: the steering area from the left edge, the lever area to the right
// edge, split halfway between the wheel and the lever as the camera draws them. The
// areas keep their height; the steering area keeps its pivot at the screen's centre,
// where the steering step measures touches from.
#pragma once

#include "engine/canvas/rect_transform.h"
#include "engine/math/types.h"

namespace Zorvan {

// wheelX and leverX: the screen x of the wheel's centre and the lever's base, in pixels.
// Returns whether anything moved.
bool FitTouchAreasToDashboard(float wheelX, float leverX, float screenWidth, engine::RectTransform& steering,
                              engine::RectTransform& lever);

}  // namespace Zorvan
