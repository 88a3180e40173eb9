#include "content/game_content.h"

#include "app/config/config_loader.h"
#include "content/scenes/init_scene.h"
#include "engine/audio/audio_system.h"

namespace Zorvan::Content {

GameContent LoadGameContent(const std::filesystem::path& assetFolder) {
    GameContent content;
    content.config = LoadGameConfig(assetFolder / "config.json");
    content.assets = LoadGameAssets(assetFolder / "catalog.json");
    content.datas = std::make_shared<GameDatas>();
    return content;
}

void RegisterScenes(engine::World& world, GameContent& content) {
    content.assets->audioMixer = &world.Get<engine::AudioSystem>().mixer();
    world.RegisterScene("InitScene",
                        [&content](engine::World& w, engine::Scene&) { BuildInitScene(w, content); });
    // The main scene's screens and level arrive with the screen flow; for now it is empty.
    world.RegisterScene("MainScene", [](engine::World&, engine::Scene&) {});
}

}  // namespace Zorvan::Content
