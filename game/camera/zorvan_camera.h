// The main camera's own component: depth rendering, the post-processing switch and the
// skybox texture scrolling with the camera.
//
// At creation it listens to ThemeManager::onSetupTheme. Each theme set-up, and each time
// it is enabled, it sets the camera's depth-texture flag from `m_renderDepth` and, when
// `m_offsetSkyboxTexture` is set, takes a fresh copy of the render settings' skybox and
// makes that copy the skybox, so a theme change is followed. At start the
// post-processing layer and volume are enabled exactly when the configuration's
// `enablePostProcessing` is (both off without an application object).
//
// Every frame, with `m_offsetSkyboxTexture`, the copy's "_Offset" follows the camera:
// turning by one horizontal field of view scrolls the texture by one tile width
// (x = yaw x tiling.x / horizontal fov in degrees), and pitching scrolls it vertically
// (y = -pitch x tiling.y / vertical fov, the pitch read in (-180, 180]). With
// `m_waterfall` the copy's "_PreOffset" y also runs at `m_waterfallSpeed` texture units
// per second of game time. A skybox without "_Tiling" keeps the offsets at 0.
#pragma once

#include <memory>

#include "app/config/game_assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/fwd.h"

namespace Zorvan::Helpers {

class ZorvanCamera : public engine::Component {
  public:
    engine::Ref<engine::PostProcessVolume> m_postProcessingVolume;
    engine::Ref<engine::PostProcessLayer> m_postProcessingLayer;
    bool m_renderDepth = true;
    bool m_offsetSkyboxTexture = false;
    bool m_waterfall = false;
    float m_waterfallSpeed = 0.f;
    std::shared_ptr<engine::Material> m_skyboxMaterial;
    engine::Ref<engine::CameraComponent> m_camera;
    engine::Vec2 m_skyboxTextureTiling{0.f};

    float XOffset() const { return m_xOffset; }
    void SetXOffset(float value);
    float YOffset() const { return m_yOffset; }
    void SetYOffset(float value);

    // The theme manager's listener; the theme itself is not used.
    void InitZorvanCamera(const ThemeProfile& theme);
    void SetCameraDepth();
    void SetCameraOffset();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    float m_xOffset = 0.f;
    float m_yOffset = 0.f;
};

}  // namespace Zorvan::Helpers
