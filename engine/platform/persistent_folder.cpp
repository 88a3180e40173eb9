/*
 * Resolves the folder for saved data and makes sure it exists, and creates throwaway folders for
 * runs that must leave no trace. The persistent path is chosen in order: the caller's override,
 * the Linux fallback for an unusable XDG_DATA_HOME, then SDL's preference path. Failures to
 * resolve or create a folder surface as std::runtime_error.
 */
#include "engine/platform/persistent_folder.h"

#include <SDL.h>

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {
constexpr const char* kOrganisation = "ZorvanCrew";
constexpr const char* kApplication = "ZorvanDrive";

// XDG_DATA_HOME set to an empty or relative value counts as unset (the base
// directory rules), but SDL would take it as the folder name and save under "/".
// Then the default base, $HOME/.local/share, is used; nullopt lets SDL decide.
std::optional<std::filesystem::path> EmptyXdgFallback() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty value fails the second test because its first character is the terminator, so ""
    // and "data" both go on to HOME, while "/data" is left to SDL.
    if (xdg == nullptr || xdg[0] == '/') {
        return std::nullopt;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        throw std::runtime_error(
            "cannot resolve the persistent folder: XDG_DATA_HOME is not an absolute path and HOME is not "
            "set");
    }
    return std::filesystem::path(home) / ".local/share" / kOrganisation / kApplication;
#else
    return std::nullopt;
#endif
}
}  // namespace

PersistentFolder::PersistentFolder(std::optional<std::filesystem::path> overrideDir) {
    if (overrideDir) {
        path_ = *overrideDir;
    } else if (std::optional<std::filesystem::path> fallback = EmptyXdgFallback()) {
        path_ = *fallback;
    } else {
        char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
        if (pref == nullptr) {
            throw std::runtime_error(std::string("cannot resolve the persistent folder: ") + SDL_GetError());
        }
        // The path is copied before SDL_free, since SDL allocated the string and the caller must
        // release it.
        path_ = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    // An error is tolerated when the path is a directory anyway.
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
    // mkdtemp replaces the six X's in place, so pattern must be writable and afterwards holds the
    // real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary data folder in " + base.string() + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports a failed removal without throwing, which matters because an
    // exception leaving a destructor would terminate the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
