#include "engine/platform/persistent_folder.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

namespace {
constexpr const char* kOrganisation = "ZorvanCrew";
constexpr const char* kApplication = "ZorvanDrive";
}  // namespace

PersistentFolder::PersistentFolder(std::optional<std::filesystem::path> overrideDir) {
    if (overrideDir) {
        path_ = *overrideDir;
    } else {
        char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
        if (pref == nullptr) {
            throw std::runtime_error(std::string("cannot resolve the persistent folder: ") + SDL_GetError());
        }
        path_ = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (ec && !std::filesystem::is_directory(path_)) {
        throw std::runtime_error("cannot create the persistent folder " + path_.string() + ": " + ec.message());
    }
}

}  // namespace engine
