// Reads the configuration and the catalog from their JSON files.
//
// A missing, unreadable or malformed file throws ContentError naming the file, the
// field and the reason; unknown keys are errors too, so a misspelt field is caught.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/config/content_error.h"
#include "app/config/game_assets.h"
#include "app/config/game_config.h"

namespace Zorvan {

// Content files are small; anything bigger is a mistake that must not fill the memory.
inline constexpr std::size_t kMaxContentFileBytes = 4u << 20;
// Deeper nesting than any content file needs is refused before it is built.
inline constexpr int kMaxJsonDepth = 64;

// Parses a whole JSON file of at most kMaxContentFileBytes; `displayName` names it in errors.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName);
// Parses JSON text. Bad syntax, a number too large for a double and nesting deeper than
// kMaxJsonDepth throw ContentError naming the field where the text goes wrong.
nlohmann::json ParseJsonText(std::string_view text, const std::string& displayName);

std::unique_ptr<GameConfig> LoadGameConfig(const std::filesystem::path& path);
std::unique_ptr<GameConfig> ParseGameConfig(const nlohmann::json& json, const std::string& displayName);

std::shared_ptr<GameAssets> LoadGameAssets(const std::filesystem::path& path);
std::shared_ptr<GameAssets> ParseGameAssets(const nlohmann::json& json, const std::string& displayName);

}  // namespace Zorvan
