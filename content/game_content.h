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

// Reads assets/config.json and assets/catalog.json under `assetFolder`.
// Throws ContentError naming the file, the field and the reason.
GameContent LoadGameContent(const std::filesystem::path& assetFolder);

// Registers "InitScene" (index 0) and "MainScene" (index 1), and points the catalog's
// mixer at the world's audio system.
void RegisterScenes(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
