/*
 * Keeps its own copy of the skybox material and scrolls the texture from the camera's angles.
 * InitZorvanCamera, run on enabling and on each theme set-up, makes the copy and reads its tiling;
 * OnFrame turns yaw and pitch into offsets with that tiling, and the setters pass changed values
 * on to SetCameraOffset, which writes the material. OnFrame does nothing while scrolling is off or
 * m_camera is empty.
 */
#include "game/camera/zorvan_camera.h"

#include <cmath>
#include <numbers>

#include "app/app_state.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/material.h"
#include "engine/render/post_process.h"
#include "engine/render/render_settings_service.h"
#include "game/level/theme_manager.h"

namespace Zorvan::Helpers {

namespace {
// Passed by OnEnable, since the listener's signature needs a theme and its body ignores it.
const ThemeProfile kNoTheme;
}  // namespace

void ZorvanCamera::OnCreate() {
    ThemeManager::onSetupTheme.Add(this, &ZorvanCamera::InitZorvanCamera);
}

void ZorvanCamera::OnDestroy() {
    ThemeManager::onSetupTheme.Remove(this, &ZorvanCamera::InitZorvanCamera);
}

void ZorvanCamera::OnEnable() {
    InitZorvanCamera(kNoTheme);
}

void ZorvanCamera::SetCameraDepth() {
    auto* camera = GetComponent<engine::CameraComponent>();
    if (camera == nullptr) {
        return;
    }
    using engine::DepthTextureMode;
    // Only the Depth bit changes, so other flags set on this camera stay.
    camera->depthTextureMode = m_renderDepth ? camera->depthTextureMode | DepthTextureMode::Depth
                                             : camera->depthTextureMode & ~DepthTextureMode::Depth;
}

void ZorvanCamera::InitZorvanCamera(const ThemeProfile& /*theme*/) {
    SetCameraDepth();
    if (!m_offsetSkyboxTexture) {
        return;
    }
    m_camera = GetComponent<engine::CameraComponent>();
    auto& settings = world().Get<engine::RenderSettingsService>();
    if (!settings.skybox()) {
        // Dropping the old copy makes OnFrame and SetCameraOffset skip their material writes while
        // there is no skybox.
        m_skyboxMaterial.reset();
        return;
    }
    // Offsets are written as the camera turns, so they go to a copy and the theme's own material
    // keeps its values.
    m_skyboxMaterial = std::make_shared<engine::Material>(*settings.skybox());
    if (m_skyboxMaterial->hasProperty("_Tiling")) {
        const engine::Vec4 tiling = m_skyboxMaterial->GetVector("_Tiling");
        m_skyboxTextureTiling = {tiling.x, tiling.y};
    }
    settings.SetSkybox(m_skyboxMaterial);
}

void ZorvanCamera::OnStart() {
    // The first test guards the second: the configuration is read only when an application object
    // exists.
    const bool on =
        TryAppStateOf(world()) != nullptr && AppStateOf(world()).config().application.enablePostProcessing;
    if (engine::PostProcessLayer* layer = m_postProcessingLayer.get()) {
        layer->SetEnabled(on);
    }
    if (engine::PostProcessVolume* volume = m_postProcessingVolume.get()) {
        volume->SetEnabled(on);
    }
}

void ZorvanCamera::OnFrame() {
    engine::CameraComponent* camera = m_camera.get();
    if (!m_offsetSkyboxTexture || camera == nullptr) {
        return;
    }
    float pitch = camera->transform().localEulerAngles().x;
    // Example: 350 becomes -10, a small tilt instead of nearly a full turn; with tiling 1 and a 60
    // degree view, y is then 10 / 60 = 0.167.
    if (pitch > 180.f) {
        pitch -= 360.f;
    }
    const float fov = camera->fieldOfView;
    // Example: 60 degrees vertical at aspect 16:9 gives atan(0.577 x 1.778) = 0.798 radians, so
    // the divisor below is about 91.5 degrees.
    const float halfHorizontal =
        std::atan(std::tan(fov * std::numbers::pi_v<float> / 180.f * 0.5f) * camera->aspect());
    const float yaw = camera->transform().eulerAngles().y;
    // 114.59156 = 360 / pi: the divisor is the horizontal field of view in degrees.
    const float x = yaw * m_skyboxTextureTiling.x / (halfHorizontal * 114.59156f);
    if (x != m_xOffset) {
        SetXOffset(x);
    }
    const float y = -(pitch * m_skyboxTextureTiling.y) / fov;
    if (y != m_yOffset) {
        SetYOffset(y);
    }
    // Driven by game time, not by the camera, so it is written even when the view is still; x
    // keeps its value.
    if (m_waterfall && m_skyboxMaterial) {
        const engine::Vec4 pre = m_skyboxMaterial->GetVector("_PreOffset");
        m_skyboxMaterial->SetVector(
            "_PreOffset", engine::Vec4(pre.x, static_cast<float>(time().time) * m_waterfallSpeed, 0.f, 0.f));
    }
}

void ZorvanCamera::SetXOffset(float value) {
    if (value != m_xOffset) {
        m_xOffset = value;
        SetCameraOffset();
    }
}

void ZorvanCamera::SetYOffset(float value) {
    if (value != m_yOffset) {
        m_yOffset = value;
        SetCameraOffset();
    }
}

// Writes both axes from the stored values, so changing one keeps the other.
void ZorvanCamera::SetCameraOffset() {
    if (m_skyboxMaterial) {
        m_skyboxMaterial->SetVector("_Offset", engine::Vec4(m_xOffset, m_yOffset, 0.f, 0.f));
    }
}

}  // namespace Zorvan::Helpers
