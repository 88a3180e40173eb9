// The game's content, loaded once at start-up: configuration, catalog and the
// saved-data object, and the registration of the game's scenes.
#pragma once

#include <filesystem>
#include <memory>

#include "app/config/game_assets.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent {
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<GameAssets> assets;
    std::shared_ptr<GameDatas> datas;
};

// Reads assets/config.json, assets/catalog.json and the level files the catalog lists
// under `assetFolder`, and builds a template for each level (GameAssets::gameLevels).
// Throws ContentError naming the file, the field and the reason.
GameContent LoadGameContent(const std::filesystem::path& assetFolder);

// Registers "InitScene" (index 0) and "MainScene" (index 1), points the catalog's mixer
// at the world's audio system, names the physics layers and registers the content and
// level templates in the world's template library.
void RegisterScenes(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
