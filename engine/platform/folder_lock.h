// An exclusive claim on a data folder, so two games never write one save.
//
// The claim is an advisory lock (flock) on a small file in the folder. It lasts as
// long as the object, and the system drops it when the process ends in any way,
// a kill included, so a crashed game never leaves the folder claimed.
//
//     auto lock = engine::FolderLock::TryAcquire(folder);
//     if (!lock) { /* another game holds the folder */ }
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class FolderLock {
  public:
    static constexpr const char* kFileName = "game.lock";

    // The claim, or nullopt when another process holds it. Throws std::system_error
    // when the lock file cannot be created at all.
    static std::optional<FolderLock> TryAcquire(const std::filesystem::path& folder);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
