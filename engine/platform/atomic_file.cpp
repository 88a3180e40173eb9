#include "engine/platform/atomic_file.h"

#include "engine/platform/browser_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Closes on scope exit; close errors after a successful fsync carry no news.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now and reports the error, for files whose close must succeed.
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "cannot write", path);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

LinkFunction g_link = nullptr;

int FsyncRetrying(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        ThrowErrno(errno, "cannot open folder", folder);
    }
    if (FsyncRetrying(fd.get()) != 0) {
        ThrowErrno(errno, "cannot sync folder", folder);
    }
}

LinkFunction SetLinkFunction(LinkFunction link) {
    const LinkFunction previous = g_link;
    g_link = link;
    return previous;
}

int HardLink(const std::filesystem::path& from, const std::filesystem::path& to) {
    return g_link != nullptr ? g_link(from.c_str(), to.c_str()) : ::link(from.c_str(), to.c_str());
}

namespace {

// Creates `temporary` afresh. A fixed temporary name means a write cut short by a
// kill leaves at most one stray file, which the next write removes; whatever else
// sits under that name (a FIFO would block open(), a folder would refuse it) is
// removed or moved aside first.
int CreateTemporary(const std::filesystem::path& temporary) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), kFlags, 0666);
    if (fd < 0 && errno == EEXIST) {
        (void)MoveAside(temporary, std::time(nullptr));
        fd = ::open(temporary.c_str(), kFlags, 0666);
    }
    return fd;
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    FileDescriptor fd(CreateTemporary(temporary));
    if (fd.get() < 0) {
        ThrowErrno(errno, "cannot create", temporary);
    }
    try {
        WriteAll(fd.get(), bytes, temporary);
        if (FsyncRetrying(fd.get()) != 0) {
            ThrowErrno(errno, "cannot sync", temporary);
        }
        if (fd.Close() != 0) {
            ThrowErrno(errno, "cannot close", temporary);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            ThrowErrno(errno, "cannot replace", path);
        }
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(FolderOf(path));
    FlushPersistentStorage();
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path, std::size_t maxBytes) {
    // Non-blocking, so a FIFO under the name cannot stall open() until a writer comes.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        ThrowErrno(errno, "cannot open", path);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        ThrowErrno(errno, "cannot inspect", path);
    }
    if (S_ISDIR(info.st_mode)) {
        ThrowErrno(EISDIR, "cannot read", path);
    }
    if (!S_ISREG(info.st_mode)) {
        throw std::system_error(std::make_error_code(std::errc::not_supported),
                                "cannot read " + path.string() + ": not a regular file");
    }
    if (info.st_size > 0 && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ThrowErrno(EFBIG, "cannot read", path);
    }
    std::string content;
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "cannot read", path);
        }
        if (got == 0) {
            break;
        }
        // The size seen by fstat is only a hint: the file may grow while read.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            ThrowErrno(EFBIG, "cannot read", path);
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds) {
    for (int attempt = 1;; ++attempt) {
        std::filesystem::path target = path;
        target += ".corrupt-";
        target += std::to_string(unixSeconds);
        if (attempt > 1) {
            target += "-";
            target += std::to_string(attempt);
        }
        // link() refuses an existing target, which rename() would silently replace.
        if (HardLink(path, target) == 0) {
            if (::unlink(path.c_str()) != 0) {
                const int error = errno;
                ::unlink(target.c_str());
                ThrowErrno(error, "cannot move aside", path);
            }
            SyncFolder(FolderOf(path));
            return target;
        }
        if (errno == EEXIST) {
            continue;
        }
        // No hard link (folders refuse them, so do some file systems and sandboxes, with
        // any of several errors): check, then rename (the folder lock keeps one writer).
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) {
            continue;
        }
        if (::rename(path.c_str(), target.c_str()) != 0) {
            ThrowErrno(errno, "cannot move aside", path);
        }
        SyncFolder(FolderOf(path));
        return target;
    }
}

}  // namespace engine
