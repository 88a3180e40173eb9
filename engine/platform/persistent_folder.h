// The folder where the game keeps its saved data and preferences.
//
// By default it is the platform's per-user application folder; a folder given on
// the command line (--data-dir) overrides it, which is what tests and tools use.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class PersistentFolder {
public:
    // Uses `overrideDir` when given (created if missing), else the platform folder.
    explicit PersistentFolder(std::optional<std::filesystem::path> overrideDir = std::nullopt);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
