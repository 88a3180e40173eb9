// One saved-game file with a backup, written crash-safely and read as untrusted.
//
// A slot owns a path such as DIR/product.sav and its backup DIR/product.sav.bak.
// Save() frames the text as a string stream (nrbf_string.h) and replaces the file
// so that a kill at any moment leaves the main file or the backup holding a state
// that was completely written. Load() returns the newest readable text and moves
// every unreadable file aside as "<name>.corrupt-<unix seconds>" (never deletes
// it), telling the caller what it did in `notes`:
//
//     engine::SaveSlot slot(folder.file("product.sav"));
//     auto loaded = slot.Load([](std::string_view text) { return ParseProblem(text); });
//     for (const auto& note : loaded.notes) Log::Warning(note);
//     if (loaded.text) Apply(*loaded.text);
//     ...
//     slot.Save(json.dump());
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SaveSource { None, Main, Backup };

struct SaveLoadResult {
    std::optional<std::string> text;
    SaveSource source = SaveSource::None;
    // What happened on the way, for the log: missing files, files moved aside and why.
    std::vector<std::string> notes;
};

class SaveSlot {
  public:
    // Checks a decoded text; returns "" when acceptable, else the reason it is not.
    // An exception thrown by the check counts as a rejection with its message.
    using Accept = std::function<std::string(std::string_view text)>;
    // Unix seconds, for naming files moved aside; the system clock by default.
    using Clock = std::function<std::int64_t()>;

    explicit SaveSlot(std::filesystem::path mainPath, Clock unixSeconds = {});

    const std::filesystem::path& mainPath() const { return mainPath_; }
    const std::filesystem::path& backupPath() const { return backupPath_; }

    // Writes `text` (valid UTF-8, at most 16 MiB; else std::invalid_argument before
    // anything on disk changes). The previous main file becomes the backup when it is
    // a readable stream (copied where the folder refuses hard links); a damaged or
    // unreadable one is moved aside instead, so it never replaces a good backup, and
    // so is anything that is not a regular file under either name. Returns notes
    // about such findings (usually none). I/O failures throw std::system_error; the
    // files on disk are then still a consistent pair.
    std::vector<std::string> Save(std::string_view text);

    // Tries the main file, then the backup. A missing main file is not an error
    // (a new game, or a kill between the two renames of an older writer).
    SaveLoadResult Load(const Accept& accept = {});

  private:
    std::filesystem::path mainPath_;
    std::filesystem::path backupPath_;
    Clock clock_;
};

}  // namespace engine
