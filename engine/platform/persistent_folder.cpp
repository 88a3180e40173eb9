/*
 * Resolves the folder for persistent data and makes sure it exists, and ties a temporary folder to
 * the lifetime of an object. Both constructors throw when they end up without a usable folder.
 */
#include "engine/platform/persistent_folder.h"

#include <SDL.h>

#include <stdlib.h>

#include <cerrno>
#include <cstring>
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
        // SDL allocated the string and path_ holds its own copy, so it is released here.
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    // An error counts only if no directory stands at the path afterwards.
    if (ec && !std::filesystem::is_directory(path_)) {
        throw std::runtime_error("cannot create the persistent folder " + path_.string() + ": " +
                                 ec.message());
    }
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so `pattern` must be writable and holds
    // the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary data folder in " + base.string() + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ec;
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
