// The game's content, loaded once at start-up: configuration, catalog, the saved-data
// object and the audio mixer, and the registration of the game's scenes.
#pragma once

#include <filesystem>
#include <memory>

#include "app/config/game_assets.h"
#include "app/config/game_config.h"
#include "app/save/game_datas.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace Zorvan::Content {

struct GameContent {
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<GameAssets> assets;
    std::shared_ptr<GameDatas> datas;
    std::unique_ptr<engine::AudioMixer> mixer;
};

// Reads assets/config.json and assets/catalog.json under `assetFolder`.
// Throws ContentError naming the file, the field and the reason.
GameContent LoadGameContent(const std::filesystem::path& assetFolder);

// Registers "InitScene" (index 0) and "MainScene" (index 1).
void RegisterScenes(engine::World& world, GameContent& content);

}  // namespace Zorvan::Content
