#include "content/game_content.h"

#include "app/config/config_loader.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_parser.h"
#include "content/scenes/init_scene.h"
#include "content/templates/content_templates.h"
#include "content/templates/layers.h"
#include "engine/audio/audio_system.h"

namespace Zorvan::Content {

GameContent LoadGameContent(const std::filesystem::path& assetFolder) {
    GameContent content;
    content.config = LoadGameConfig(assetFolder / "config.json");
    content.assets = LoadGameAssets(assetFolder / "catalog.json");
    // The catalog names level files relative to the asset folder, in play order.
    for (const std::string& file : content.assets->gameLevelFiles) {
        auto level = std::make_shared<const LevelDesc>(LoadLevelFile(assetFolder / file, file));
        content.assets->gameLevels.push_back(BuildLevelTemplate(std::move(level)));
    }
    content.datas = std::make_shared<GameDatas>();
    return content;
}

void RegisterScenes(engine::World& world, GameContent& content) {
    content.assets->audioMixer = &world.Get<engine::AudioSystem>().mixer();
    RegisterLayerNames();
    RegisterContentTemplates(world.templates());
    for (const engine::TemplateRef& level : content.assets->gameLevels) {
        world.templates().Register(level);
    }
    world.RegisterScene("InitScene",
                        [&content](engine::World& w, engine::Scene&) { BuildInitScene(w, content); });
    // The main scene's screens and level arrive with the screen flow; for now it is empty.
    world.RegisterScene("MainScene", [](engine::World&, engine::Scene&) {});
}

}  // namespace Zorvan::Content
