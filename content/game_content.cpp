/*
 * Loads the game's content from the asset folder and then ties it to a world. LoadGameContent must
 * run first, since RegisterScenes uses the catalog and level templates it filled in. The scene
 * callbacks run later and refer to the caller's GameContent, which must therefore stay alive and
 * in place as long as the world can load scenes.
 */
#include "content/game_content.h"

#include "app/config/config_loader.h"
#include "content/art/showcase_scene.h"
#include "content/levels/level_builder.h"
#include "content/levels/level_parser.h"
#include "content/scenes/init_scene.h"
#include "content/scenes/main_scene.h"
#include "content/templates/content_templates.h"
#include "content/templates/layers.h"
#include "engine/audio/audio_system.h"
#include "engine/canvas/widget_gallery.h"
#include "screens/hud/versus.h"

namespace Zorvan::Content {

GameContent LoadGameContent(const std::filesystem::path& assetFolder) {
    GameContent content;
    content.config = LoadGameConfig(assetFolder / "config.json");
    content.assets = LoadGameAssets(assetFolder / "catalog.json");
    // The catalog names level files relative to the asset folder, in play order.
    for (const std::string& file : content.assets->gameLevelFiles) {
        // Appending in file order makes a level's position in gameLevels its index, which RunGame
        // checks --level against.
        auto level = std::make_shared<const LevelDesc>(LoadLevelFile(assetFolder / file, file));
        content.assets->gameLevels.push_back(BuildLevelTemplate(std::move(level)));
    }
    content.datas = std::make_shared<GameDatas>();
    // Static, so it is shared by the whole process and a later load replaces it.
    NicknameGenerator::resourceFolder = assetFolder;
    return content;
}

void RegisterScenes(engine::World& world, GameContent& content) {
    // A plain pointer into this world's audio system: it must not be used after the world is gone.
    content.assets->audioMixer = &world.Get<engine::AudioSystem>().mixer();
    RegisterLayerNames();
    RegisterContentTemplates(world.templates());
    for (const engine::TemplateRef& level : content.assets->gameLevels) {
        world.templates().Register(level);
    }
    // Registration order sets the scene indexes, so these two stay first.
    world.RegisterScene("InitScene",
                        [&content](engine::World& w, engine::Scene&) { BuildInitScene(w, content); });
    world.RegisterScene("MainScene",
                        [&content](engine::World& w, engine::Scene&) { BuildMainScene(w, content); });
    // Review scenes: every widget kind of the UI, and the art on a sample course.
    world.RegisterScene("gallery", [](engine::World& w, engine::Scene&) { engine::BuildWidgetGallery(w); });
    // The theme is looked up when the scene is built, and front() needs a list with at least one.
    world.RegisterScene("showcase", [&content](engine::World& w, engine::Scene&) {
        Art::BuildShowcase(w, *content.assets->themes.front());
    });
}

}  // namespace Zorvan::Content
