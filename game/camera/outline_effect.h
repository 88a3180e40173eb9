// The depth outline as a camera image effect: dark lines where the depth jumps, so
// silhouettes read clearly against what is behind them.
//
// Put it on the camera's object. At creation it builds its material from the
// "Hidden/OutlineDepth" shader; when enabled it makes `m_camera` keep a depth texture
// (the depth-and-normals flag); for every image the camera renders it writes its values
// ("_Width", "_DepthThreshold", "_ThresholdScale", "_Color", "_ScreenRes") and the
// renderer copies the image through the material, adding "_ClipToView" (the inverse of
// the projection the camera drew with) for the pass.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/image_effect.h"

class OutlineEffect : public engine::ImageEffect {
  public:
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::CameraComponent> m_camera;
    int m_width = 16;
    float m_depthThreshold = 1.f;
    float m_thresholdScale = 4.f;
    engine::Color m_color = engine::Color::Black();

    void OnCreate() override;
    void OnEnable() override;
    std::shared_ptr<const engine::Material> RenderImage(const engine::CameraComponent& camera,
                                                        engine::IVec2 targetSize) override;
};
