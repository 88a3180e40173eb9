#include "tools/save_tool.h"

#include "engine/platform/atomic_file.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/nrbf_string.h"
#include "engine/platform/save_slot.h"
#include "engine/platform/utf8.h"

#include <nlohmann/json.hpp>

#include "app/save/saved_datas.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

namespace Zorvan::Tools {

namespace {

constexpr int kOk = 0;
// Also returned when write fails, for instance because the folder is locked.
constexpr int kInvalid = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: zorvan-save dump FILE    print the saved text exactly as stored\n"
    "       zorvan-save write FILE   store standard input (a readable saved game) as the saved text\n"
    "       zorvan-save check FILE   check the text is a readable saved game; prints \"ok\"\n";

// Returns the exit code so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& file, const std::string& reason) {
    err << "zorvan-save: " << file << ": " << reason << '\n';
    return kInvalid;
}

// Reads and decodes FILE; on failure reports it and returns nullopt.
std::optional<std::string> ReadText(const std::string& file, std::ostream& err) {
    std::optional<std::string> bytes;
    try {
        bytes = engine::ReadFileIfExists(file, engine::nrbf::kMaxStreamBytes);
    } catch (const std::system_error& e) {
        // The size limit gets wording of its own; other system errors keep the library's message.
        Fail(err, file, e.code() == std::errc::file_too_large ? "file is larger than any save" : e.what());
        return std::nullopt;
    }
    // A missing file arrives as an empty optional, not as an exception.
    if (!bytes) {
        Fail(err, file, "no such file");
        return std::nullopt;
    }
    engine::nrbf::NrbfDecodeResult decoded = engine::nrbf::DecodeString(*bytes);
    if (!decoded.ok()) {
        Fail(err, file, decoded.error);
        return std::nullopt;
    }
    return std::move(decoded.text);
}

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> text = ReadText(file, err);
    if (!text) {
        return kInvalid;
    }
    // Written by length, so zero bytes inside the text survive, and no newline is added.
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    out.flush();
    return kOk;
}

// Why `text` is no readable saved game, or an empty string when it is one.
std::string RejectionOf(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded()) {
        // Not JSON, or a number no field can hold (1e999): the game's reader says which.
        try {
            (void)SavedDatas::FromJson(text);
        } catch (const SaveFormatError& e) {
            const std::string reason = e.what();
            return reason.starts_with("malformed") ? "text is not JSON: " + reason : reason;
        }
    }
    if (!document.is_discarded() && !document.is_object()) {
        return std::string("text is a JSON ") + document.type_name() + ", not an object";
    }
    // The game's own reader: every known field must hold a value of its kind.
    try {
        (void)SavedDatas::FromJson(text);
    } catch (const SaveFormatError& e) {
        return e.what();
    }
    return {};
}

// The file `write` may replace: an existing regular file (through links to it), or a
// missing one in an existing folder. A device, a FIFO or a folder is never renamed
// away and replaced by a regular file; nullopt with the reason in `why` otherwise.
std::optional<std::filesystem::path> WritableTarget(const std::string& file, std::string& why) {
    const std::filesystem::path path = std::filesystem::absolute(file);
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        struct stat folder {};
        if (::stat(path.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            why = "the folder " + path.parent_path().string() + " does not exist";
            return std::nullopt;
        }
        return path;
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        why = "is a link to nothing";
        return std::nullopt;
    }
    if (!S_ISREG(target.st_mode)) {
        why = S_ISLNK(link.st_mode) ? "is a link to something that is not a regular file"
                                    : "is not a regular file";
        return std::nullopt;
    }
    // Through a link, the file it names is replaced and the link stays.
    return S_ISLNK(link.st_mode) ? std::filesystem::canonical(path) : path;
}

int Write(const std::string& file, std::istream& in, std::ostream& err) {
    std::string text;
    char buffer[64 * 1024];
    // Stops reading once past the cap, so an endless stream cannot exhaust memory.
    while (text.size() <= engine::nrbf::kMaxTextBytes && in.read(buffer, sizeof buffer).gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return Fail(err, file, "cannot read standard input (nothing was written)");
    }
    if (text.size() > engine::nrbf::kMaxTextBytes) {
        return Fail(err, file, "standard input is larger than the 16 MiB limit");
    }
    if (const std::size_t bad = engine::FindInvalidUtf8(text); bad != std::string::npos) {
        return Fail(err, file, "standard input is not valid UTF-8 at byte " + std::to_string(bad));
    }
    // Only a text the game can read replaces the file: otherwise the game would set
    // the new file aside at its start, and a second bad write would make the first
    // one the backup and drop the last good save.
    if (text.empty()) {
        return Fail(err, file, "standard input is empty (nothing was written)");
    }
    if (const std::string rejection = RejectionOf(text); !rejection.empty()) {
        return Fail(err, file, "standard input is no saved game: " + rejection + " (nothing was written)");
    }
    std::string why;
    const std::optional<std::filesystem::path> path = WritableTarget(file, why);
    if (!path) {
        return Fail(err, file, why + " (nothing was written)");
    }
    // As the game does: the previous readable file becomes the backup, an unreadable
    // one is moved aside; and never while a game holds the folder.
    try {
        const std::optional<engine::FolderLock> lock = engine::FolderLock::TryAcquire(path->parent_path());
        if (!lock) {
            return Fail(err, file, "a running game holds this folder; close it first (nothing was written)");
        }
        engine::SaveSlot slot(*path);
        for (const std::string& note : slot.Save(text)) {
            err << "zorvan-save: " << file << ": " << note << '\n';
        }
    } catch (const std::system_error& e) {
        return Fail(err, file, e.what());
    }
    return kOk;
}

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> text = ReadText(file, err);
    if (!text) {
        return kInvalid;
    }
    if (const std::string rejection = RejectionOf(*text); !rejection.empty()) {
        return Fail(err, file, rejection);
    }
    out << "ok\n";
    return kOk;
}

// For mistakes in the arguments: the problem first, then the full usage text.
int Usage(std::ostream& err, const std::string& problem) {
    err << "zorvan-save: " << problem << '\n' << kUsageText;
    return kUsage;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    // Help counts only as the sole argument; in "dump --help" the second word is taken as FILE.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsageText;
        return kOk;
    }
    if (args.empty()) {
        return Usage(err, "missing command");
    }
    const std::string& command = args[0];
    if (command != "dump" && command != "write" && command != "check") {
        return Usage(err, "unknown command \"" + command + "\"");
    }
    // Checked after the command name, so an unknown command is reported as such however many
    // arguments follow. An empty FILE is refused too.
    if (args.size() != 2 || args[1].empty()) {
        return Usage(err, command + " takes exactly one FILE");
    }
    const std::string& file = args[1];
    if (command == "dump") {
        return Dump(file, out, err);
    }
    if (command == "write") {
        return Write(file, in, err);
    }
    return Check(file, out, err);
}

}  // namespace Zorvan::Tools
