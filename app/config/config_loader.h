// Reads the configuration and the catalog from their JSON files.
//
// A missing, unreadable or malformed file throws ContentError naming the file, the
// field and the reason; unknown keys are errors too, so a misspelt field is caught.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/config/content_error.h"
#include "app/config/game_assets.h"
#include "app/config/game_config.h"

namespace Zorvan {

// Parses a whole JSON file; `displayName` names it in errors.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);

std::unique_ptr<GameConfig> LoadGameConfig(const std::filesystem::path& path);
std::unique_ptr<GameConfig> ParseGameConfig(const nlohmann::json& json, const std::string& displayName);

std::shared_ptr<GameAssets> LoadGameAssets(const std::filesystem::path& path);
std::shared_ptr<GameAssets> ParseGameAssets(const nlohmann::json& json, const std::string& displayName);

}  // namespace Zorvan
