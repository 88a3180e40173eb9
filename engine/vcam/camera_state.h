// The pose and lens a camera renders with: what virtual cameras produce and the camera
// brain blends and hands to the renderer's camera.
#pragma once

#include "engine/math/types.h"
#include "engine/vcam/lens.h"

namespace engine {

struct CameraState {
    Vec3 position{0.f};
    // The final orientation: look-at, dutch and noise already applied.
    Quat rotation = IdentityQuat();
    Lens lens;
};

// Position and lens interpolated, rotation the short way round; t in [0, 1].
CameraState BlendCameraStates(const CameraState& a, const CameraState& b, float t);

}  // namespace engine
