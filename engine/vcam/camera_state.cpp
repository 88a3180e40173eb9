/*
 * Mixes two camera states field by field through the tween module's Interpolate, which returns the
 * exact inputs at t = 0 and t = 1.
 */
#include "engine/vcam/camera_state.h"

#include "engine/tween/value_tween.h"

namespace engine {

Lens LerpLens(const Lens& a, const Lens& b, float t) {
    const auto mix = [t](float x, float y) { return detail::Interpolate(x, y, t); };
    Lens out;
    out.fieldOfView = mix(a.fieldOfView, b.fieldOfView);
    out.nearClip = mix(a.nearClip, b.nearClip);
    out.farClip = mix(a.farClip, b.farClip);
    out.orthographicSize = mix(a.orthographicSize, b.orthographicSize);
    out.dutch = mix(a.dutch, b.dutch);
    // A projection type has no halfway value, so it switches as soon as the blend leaves 0: at t =
    // 0.01 the new camera's type already applies.
    out.orthographic = t > 0.f ? b.orthographic : a.orthographic;
    return out;
}

CameraState BlendCameraStates(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.position = detail::Interpolate(a.position, b.position, t);
    out.rotation = detail::Interpolate(a.rotation, b.rotation, t);
    out.lens = LerpLens(a.lens, b.lens, t);
    return out;
}

}  // namespace engine
