/*
 * Builds the asset path from SDL's base path, or from the working directory when SDL returns none.
 */
#include "engine/platform/asset_folder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path AssetFolder() {
    std::filesystem::path base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    } else {
        base = std::filesystem::current_path();
    }
    return base / "assets";
}

}  // namespace engine
