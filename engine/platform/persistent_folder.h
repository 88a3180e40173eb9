// The folder where the game keeps its saved data and preferences.
//
// By default it is the platform's per-user application folder; a folder given on
// the command line (--data-dir) overrides it, which is what tests and tools use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// A fresh, empty folder under the system's temporary folder, removed with its
// content when the object goes: the data folder of runs that must not touch the
// player's own (bots, tests).
class TemporaryFolder {
  public:
    // Throws std::runtime_error when no folder can be created.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace engine
