#include "content/scenes/main_scene.h"

#include "content/art/theme_look.h"
#include "content/game_content.h"
#include "engine/render/camera_component.h"
#include "engine/render/post_process.h"
#include "engine/vcam/camera_brain.h"
#include "game/camera/outline_effect.h"
#include "game/camera/zorvan_camera.h"
#include "game/game_manager.h"
#include "game/level/theme_manager.h"

namespace Zorvan::Content {

namespace {

void BuildMainCamera(engine::World& world, const GameConfig& config) {
    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::CameraComponent::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.fieldOfView = 60.f;
    camera.farClipPlane = 500.f;
    auto& brain = cameraObject.AddComponent<engine::CameraBrain>();
    brain.defaultBlend.duration = 1.f;
    auto& zorvan = cameraObject.AddComponent<Helpers::ZorvanCamera>();
    zorvan.m_offsetSkyboxTexture = true;
    auto& outline = cameraObject.AddComponent<OutlineEffect>();
    outline.m_camera = &camera;
    outline.m_width = 10;
    outline.m_color = engine::Color(0.12f, 0.1f, 0.16f, 0.85f);
    if (config.application.enablePostProcessing) {
        cameraObject.AddComponent<engine::PostProcessLayer>();
        world.CreateObject("Post Volume").AddComponent<engine::PostProcessVolume>();
    }
}

}  // namespace

void BuildMainScene(engine::World& world, GameContent& content) {
    world.CreateObject("GameManager").AddComponent<GameManager>();
    world.CreateObject("ThemeManager").AddComponent<ThemeManager>();
    BuildMainCamera(world, *content.config);
    Art::AddSunLook(world.CreateObject("Sun"));
}

}  // namespace Zorvan::Content
