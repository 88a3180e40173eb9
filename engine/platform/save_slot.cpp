#include "engine/platform/save_slot.h"

#include "engine/platform/atomic_file.h"
#include "engine/platform/nrbf_string.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>

namespace engine {

namespace {

std::int64_t SystemUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

enum class ReadOutcome { Missing, Unreadable, Failed, Good };

struct Candidate {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string text;                // when Good
    std::string bytes;               // when Good: the stream as stored
    std::string reason;              // when Unreadable or Failed
    std::exception_ptr readFailure;  // when Failed
};

Candidate Unreadable(std::string reason) {
    Candidate candidate;
    candidate.outcome = ReadOutcome::Unreadable;
    candidate.reason = std::move(reason);
    return candidate;
}

// Reads and checks one file without touching it. Unreadable means the content is
// bad (the file should be moved aside); Failed means the system refused to read
// it (permissions, I/O), which says nothing about the content.
Candidate Examine(const std::filesystem::path& path, const SaveSlot::Accept& accept) {
    std::optional<std::string> bytes;
    try {
        bytes = ReadFileIfExists(path, nrbf::kMaxStreamBytes);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::file_too_large) {
            return Unreadable("file is larger than any save stream");
        }
        if (e.code() == std::errc::not_supported) {
            return Unreadable("not a regular file");
        }
        Candidate failed;
        failed.outcome = ReadOutcome::Failed;
        failed.reason = e.what();
        failed.readFailure = std::current_exception();
        return failed;
    }
    if (!bytes) {
        return {};
    }
    nrbf::NrbfDecodeResult decoded = nrbf::DecodeString(*bytes);
    if (!decoded.ok()) {
        return Unreadable(decoded.error);
    }
    if (accept) {
        std::string rejection;
        try {
            rejection = accept(*decoded.text);
        } catch (const std::exception& e) {
            rejection = e.what();
        }
        if (!rejection.empty()) {
            return Unreadable(rejection);
        }
    }
    Candidate good;
    good.outcome = ReadOutcome::Good;
    good.text = std::move(*decoded.text);
    good.bytes = std::move(*bytes);
    return good;
}

}  // namespace

SaveSlot::SaveSlot(std::filesystem::path mainPath, Clock unixSeconds)
    : mainPath_(std::move(mainPath)),
      backupPath_(WithSuffix(mainPath_, ".bak")),
      clock_(unixSeconds ? std::move(unixSeconds) : Clock(SystemUnixSeconds)) {}

// Order of operations, and why a SIGKILL at any point is harmless:
//   1. Read the current main file M and check its framing.
//   2. Hard-link M to "<bak>.tmp", then rename that over the backup. The backup now
//      shares M's bytes while M itself is untouched; a kill before the rename leaves
//      the old backup and a stray link that the next save removes. Where links are
//      refused, for whatever reason, the checked bytes are copied instead.
//   3. Replace M atomically (WriteFileAtomically: temporary file, fsync, rename,
//      folder fsync). Until the rename the old M is in place; after it the new one.
// The main file is never absent, and the backup always holds a complete stream.
// For power loss, the new main's data is fsynced before its rename and the folder
// fsync of step 3 commits both renames; if the backup rename alone were lost, the
// backup would merely be one state older.
//
// Nothing found under the two names stops a save while the folder is writable: a
// main file that cannot be read or checked, or a folder or FIFO under either name,
// is moved aside (never deleted) and the new state is written all the same.
std::vector<std::string> SaveSlot::Save(std::string_view text) {
    const std::string stream = nrbf::EncodeString(text);
    std::vector<std::string> notes;
    const auto moveAside = [&](const std::filesystem::path& path, const std::string& why) {
        const std::filesystem::path aside = MoveAside(path, clock_());
        notes.push_back(path.string() + " " + why + "; moved aside as " + aside.filename().string());
    };

    const std::filesystem::path link = WithSuffix(backupPath_, ".tmp");
    ::unlink(link.c_str());  // a stray from a save cut short

    const Candidate current = Examine(mainPath_, {});
    if (current.outcome == ReadOutcome::Unreadable) {
        moveAside(mainPath_, "was unreadable before saving (" + current.reason + ")");
    } else if (current.outcome == ReadOutcome::Failed) {
        moveAside(mainPath_, "could not be read before saving (" + current.reason + ")");
    } else if (current.outcome == ReadOutcome::Good) {
        struct stat info {};
        if (::lstat(backupPath_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            moveAside(backupPath_, "is not a regular file");
        }
        if (HardLink(mainPath_, link) == 0) {
            if (::rename(link.c_str(), backupPath_.c_str()) != 0) {
                const int error = errno;
                ::unlink(link.c_str());
                throw std::system_error(error, std::generic_category(),
                                        "cannot replace " + backupPath_.string());
            }
        } else {
            WriteFileAtomically(backupPath_, current.bytes);
        }
    }
    WriteFileAtomically(mainPath_, stream);
    return notes;
}

SaveLoadResult SaveSlot::Load(const Accept& accept) {
    SaveLoadResult result;
    bool mainMissing = false;

    const auto tryFile = [&](const std::filesystem::path& path, SaveSource source) {
        Candidate candidate = Examine(path, accept);
        switch (candidate.outcome) {
            case ReadOutcome::Good:
                result.text = std::move(candidate.text);
                result.source = source;
                return true;
            case ReadOutcome::Missing:
                if (source == SaveSource::Main) {
                    mainMissing = true;
                }
                return false;
            case ReadOutcome::Failed:
                result.notes.push_back(candidate.reason + "; left in place");
                return false;
            case ReadOutcome::Unreadable:
                try {
                    const std::filesystem::path aside = MoveAside(path, clock_());
                    result.notes.push_back(path.string() + " is unreadable (" + candidate.reason +
                                           "); moved aside as " + aside.filename().string());
                } catch (const std::system_error& e) {
                    result.notes.push_back(path.string() + " is unreadable (" + candidate.reason +
                                           ") and could not be moved aside: " + e.what());
                }
                return false;
        }
        return false;
    };

    if (tryFile(mainPath_, SaveSource::Main)) {
        return result;
    }
    const bool backupLoaded = tryFile(backupPath_, SaveSource::Backup);
    if (backupLoaded) {
        result.notes.push_back(mainMissing ? mainPath_.string() + " is missing; loaded the backup " +
                                                 backupPath_.string()
                                           : "loaded the backup " + backupPath_.string());
    } else if (mainMissing && result.notes.empty()) {
        result.notes.push_back("no save file at " + mainPath_.string());
    } else {
        result.notes.push_back("no readable save at " + mainPath_.string() + " or its backup");
    }
    return result;
}

}  // namespace engine
