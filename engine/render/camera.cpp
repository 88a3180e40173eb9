/*
 * Turns a Camera value and a target size in pixels into matrices, pixel rectangles and conversions
 * between world and screen. A world point passes through viewMatrix, clipFromView, the divide by w
 * and finally the rectangle from cameraPixelRect. ScreenToWorld walks that chain backwards, and
 * ScreenToRay calls it twice. The functions keep no state, so each call works only from the camera
 * it is given.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 CameraToWorld(const Camera& camera) {
    return glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
}

glm::mat4 viewMatrix(const Camera& camera) {
    // The inverse of translate * rotate, without a general inverse.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(camera.rotation));
    // The translation stands on the right so that it applies first: the camera moves to the
    // origin, then the world turns. The conjugate is the inverse only of a unit quaternion, so
    // camera.rotation must be normalized.
    return inverseRotation * glm::translate(glm::mat4(1.0f), -camera.position);
}

TargetRect cameraPixelRect(const Camera& camera, glm::ivec2 targetSize) {
    const ViewportRect& v = camera.viewport;
    // Edges are clamped and rounded, not the size, so neighbouring viewports meet without a gap.
    // On 541 pixels, halves 0..0.5 and 0.5..1 share the edge 270.5, rounded to 271: widths 271 and
    // 270.
    const float x0 = std::clamp(v.x, 0.0f, 1.0f) * targetSize.x;
    const float y0 = std::clamp(v.y, 0.0f, 1.0f) * targetSize.y;
    const float x1 = std::clamp(v.x + v.width, 0.0f, 1.0f) * targetSize.x;
    const float y1 = std::clamp(v.y + v.height, 0.0f, 1.0f) * targetSize.y;
    const int ix = static_cast<int>(std::lround(x0));
    const int iy = static_cast<int>(std::lround(y0));
    return {ix, iy, std::max(0, static_cast<int>(std::lround(x1)) - ix),
            std::max(0, static_cast<int>(std::lround(y1)) - iy)};
}

float cameraAspect(const Camera& camera, glm::ivec2 targetSize) {
    const TargetRect rect = cameraPixelRect(camera, targetSize);
    // The ratio uses the rounded pixel size, so it matches what is drawn; an empty height gives 1
    // instead of a division by zero.
    return rect.height > 0 ? static_cast<float>(rect.width) / static_cast<float>(rect.height) : 1.0f;
}

glm::mat4 clipFromView(const Camera& camera, float aspect) {
    // Left-handed view space (+Z forward) into GL's clip space with depth in -w..w: the
    // LH_NO projections do exactly this, and keep +X right and +Y up on screen.
    if (camera.projection == Projection::Orthographic) {
        const float h = camera.orthographicSize;
        // Size 5 at aspect 0.5 gives h = 5 and w = 2.5, a view 10 high and 5 wide.
        const float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, camera.farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

glm::vec3 WorldToViewport(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world) {
    const glm::vec4 view = viewMatrix(camera) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = clipFromView(camera, cameraAspect(camera, targetSize)) * view;
    // In perspective w equals the view depth, which is 0 in the camera's own plane. Only such tiny
    // values are replaced; a negative w keeps its sign.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 WorldToScreen(const Camera& camera, glm::ivec2 targetSize, glm::vec3 world) {
    const glm::vec3 v = WorldToViewport(camera, targetSize, world);
    const TargetRect rect = cameraPixelRect(camera, targetSize);
    return {rect.x + v.x * rect.width, rect.y + v.y * rect.height, v.z};
}

glm::vec3 ScreenToWorld(const Camera& camera, glm::ivec2 targetSize, glm::vec3 screen) {
    const TargetRect rect = cameraPixelRect(camera, targetSize);
    const float aspect = cameraAspect(camera, targetSize);
    const glm::vec2 ndc{rect.width > 0 ? (screen.x - rect.x) / rect.width * 2.0f - 1.0f : 0.0f,
                        rect.height > 0 ? (screen.y - rect.y) / rect.height * 2.0f - 1.0f : 0.0f};
    const glm::mat4 inverseProjection = glm::inverse(clipFromView(camera, aspect));
    // Any point on the pixel's line of sight, then scaled to the wanted depth.
    glm::vec4 onNear = inverseProjection * glm::vec4(ndc, -1.0f, 1.0f);
    // The inverse projection leaves a w other than 1 in perspective, so divide before reading
    // coordinates.
    onNear /= onNear.w;
    glm::vec3 view;
    if (camera.projection == Projection::Orthographic) {
        // Orthographic lines of sight run parallel to Z, so x and y hold at every depth.
        view = {onNear.x, onNear.y, screen.z};
    } else {
        // Perspective lines of sight meet at the view origin, so scaling keeps the point on its
        // line: near depth 0.5 and wanted depth 10 give a factor of 20.
        view = glm::vec3(onNear) * (screen.z / onNear.z);
    }
    return glm::vec3(CameraToWorld(camera) * glm::vec4(view, 1.0f));
}

Ray ScreenToRay(const Camera& camera, glm::ivec2 targetSize, glm::vec2 screen) {
    const glm::vec3 nearPoint = ScreenToWorld(camera, targetSize, {screen, camera.nearClip});
    const glm::vec3 farPoint = ScreenToWorld(camera, targetSize, {screen, camera.farClip});
    // The ray starts on the near plane, so distances along it count from there, not from the
    // camera. The two clip distances must differ for the direction to exist.
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
