#include "game/camera/outline_effect.h"

#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/shader_library.h"

void OutlineEffect::OnCreate() {
    material = world().Get<engine::RenderSystem>().CreateMaterial(engine::shader_names::kOutlineDepth);
}

void OutlineEffect::OnEnable() {
    if (engine::CameraComponent* camera = m_camera.get()) {
        camera->depthTextureMode = camera->depthTextureMode | engine::DepthTextureMode::DepthNormals;
    }
}

std::shared_ptr<const engine::Material> OutlineEffect::RenderImage(const engine::CameraComponent& /*camera*/,
                                                                   engine::IVec2 /*targetSize*/) {
    if (!material) {
        return nullptr;
    }
    const engine::IVec2 screen = world().Get<engine::RenderSystem>().screenSize();
    material->SetFloat("_Width", static_cast<float>(m_width));
    material->SetFloat("_DepthThreshold", m_depthThreshold);
    material->SetFloat("_ThresholdScale", m_thresholdScale);
    material->SetColor("_Color", m_color.vec());
    material->SetVector("_ScreenRes", engine::Vec4(screen.x, screen.y, 0.f, 0.f));
    // "_ClipToView" (the inverse projection) is set by the renderer for each pass, from
    // the exact matrix the camera drew with: a material holds no matrices.
    return material;
}
