#include "content/scenes/init_scene.h"

#include "app/application_manager.h"
#include "content/game_content.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/camera_component.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace Zorvan::Content {

void BuildInitScene(engine::World& world, GameContent& content) {
    engine::Object& root = world.CreateObject("ApplicationManager");
    auto& app = root.AddComponent<ApplicationManager>();
    app.m_gameConfig = content.config;
    app.m_gameAssets = content.assets;
    app.m_gameDatas = content.datas;
    // No ad provider: a rewarded video counts as available, so rewards are granted on click.
    app.m_isRewardedAvailable = true;

    // The device class decides how the outline is drawn, for the whole run.
    auto& render = world.Get<engine::RenderSystem>();
    if (content.config) {
        render.SetOutlineQuality(content.config->application.OutlineQualityFor(render.deviceTier));
        render.SetRenderScale(content.config->application.RenderScaleFor(render.deviceTier));
    }
    auto& camera = world.CreateObject("LaunchCamera").AddComponent<engine::CameraComponent>();
    camera.clearFlags = engine::ClearFlags::SolidColor;
    camera.backgroundColor = engine::Color::Black();
    camera.cullingMask = 0;

    world.CreateObject("SceneLauncher").AddComponent<MainSceneLauncher>();
}

void MainSceneLauncher::OnStart() {
    StartRoutine(LaunchCR());
}

engine::Routine MainSceneLauncher::LaunchCR() {
    auto& render = world().Get<engine::RenderSystem>();
    if (render.renderer() != nullptr && render.renderer()->WarmUp(0) > 0) {
        // The first frame is presented before anything compiles.
        co_await engine::NextFrame();
        while (render.renderer() != nullptr && render.renderer()->WarmUp(kProgramsPerFrame) > 0) {
            co_await engine::NextFrame();
        }
    }
    // The application object loaded the saved data in its own start.
    ApplicationManager::LoadScene(kMainSceneName);
}

}  // namespace Zorvan::Content
