#include "content/scenes/init_scene.h"

#include "app/application_manager.h"
#include "content/game_content.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

void BuildInitScene(engine::World& world, GameContent& content) {
    engine::Object& root = world.CreateObject("ApplicationManager");
    auto& app = root.AddComponent<ApplicationManager>();
    app.m_gameConfig = content.config;
    app.m_gameAssets = content.assets;
    app.m_gameDatas = content.datas;
    // No ad provider: a rewarded video counts as available, so rewards are granted on click.
    app.m_isRewardedAvailable = true;
    world.CreateObject("SceneLauncher").AddComponent<MainSceneLauncher>();
}

void MainSceneLauncher::OnStart() {
    // The application object has loaded the saved data in its own start, this frame.
    ApplicationManager::LoadScene(kMainSceneName);
}

}  // namespace Zorvan::Content
