#include "content/scenes/main_scene.h"

#include "app/application_manager.h"
#include "content/art/theme_look.h"
#include "content/game_content.h"
#include "content/screens/screen_host.h"
#include "engine/core/template.h"
#include "engine/render/camera_component.h"
#include "engine/render/post_process.h"
#include "engine/vcam/camera_brain.h"
#include "game/camera/outline_effect.h"
#include "game/camera/zorvan_camera.h"
#include "game/fx/screen_shake_helper.h"
#include "game/game_manager.h"
#include "game/level/theme_manager.h"
#include "screens/app/main_scene_manager.h"

namespace Zorvan::Content {

namespace {

engine::Object& BuildMainCamera(engine::World& world, const GameConfig& config) {
    engine::Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag(engine::CameraComponent::kMainCameraTag);
    auto& camera = cameraObject.AddComponent<engine::CameraComponent>();
    camera.fieldOfView = 60.f;
    camera.farClipPlane = 500.f;
    auto& brain = cameraObject.AddComponent<engine::CameraBrain>();
    brain.defaultBlend.duration = 1.f;
    cameraObject.AddComponent<Helpers::ScreenShakeHelper>();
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
    return cameraObject;
}

// Starts working out the geometry of the level the game manager opens at its start (the
// saved one, chosen as it chooses), so the worker thread has the screens' build below,
// the dearest part of the launch, to do it in, instead of the frame that shows the level.
void PrepareLaunchLevel() {
    const auto& levels = ApplicationManager::assets().gameLevels;
    const GameConfig& config = ApplicationManager::config();
    if (levels.empty() || !config.isInitialized()) {
        return;  // the game manager waits for the configuration too
    }
    const GameDatas& datas = ApplicationManager::datas();
    const std::int32_t index = GameManager::ChooseLevelIndex(
        static_cast<std::int32_t>(levels.size()), datas.levelProgression(),
        config.meta.onBoardingGameLevelToSkipCount, datas.postGameLevelDoneCount());
    if (const engine::TemplateRef& level = levels[static_cast<std::size_t>(index) % levels.size()]) {
        engine::TemplatePrepared(*level);
    }
}

}  // namespace

void BuildMainScene(engine::World& world, GameContent& content) {
    if (!ApplicationManager::isInitialized()) {
        // Started on its own: the scene manager alone, which goes back to the first scene
        // before anything of this scene needs the application object.
        world.CreateObject("MainSceneManager").AddComponent<Scene::MainScene::MainSceneManager>();
        return;
    }
    // Created in this order, so the UI manager has registered every screen when the scene
    // manager links itself, and the scene manager opens the home panel at its start.
    PrepareLaunchLevel();
    engine::Object& camera = BuildMainCamera(world, *content.config);
    ApplicationManager::singleton()->m_mainCamera = &camera;
    UI::AUIManager& ui = BuildScreenHost(world, &camera);
    auto& game = world.CreateObject("GameManager").AddComponent<GameManager>();
    world.CreateObject("ThemeManager").AddComponent<ThemeManager>();
    auto& sceneManager =
        world.CreateObject("MainSceneManager").AddComponent<Scene::MainScene::MainSceneManager>();
    sceneManager.m_UIManager = &ui;
    sceneManager.gameManager = &game;
    Art::AddSunLook(world.CreateObject("Sun"));
}

}  // namespace Zorvan::Content
