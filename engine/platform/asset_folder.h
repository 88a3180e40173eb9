// Where the shipped data lives: the "assets" folder beside the executable.
#pragma once

#include <filesystem>

namespace engine {

std::filesystem::path AssetFolder();

}  // namespace engine
