// Whole-file reads and crash-safe whole-file writes (POSIX, desktop).
//
// WriteFileAtomically replaces a file so that, whatever moment the process is
// killed or the machine loses power, the path holds either the old bytes or the
// new ones, never a mix. MoveAside renames a damaged file out of the way without
// ever overwriting another file. Every failure throws std::system_error whose
// message names the path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` to "<path>.tmp" in the same folder, flushes and fsyncs it,
// renames it over `path`, then fsyncs the folder so the rename itself is durable.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Makes the entries of `folder` (renames, links, removals) durable.
void SyncFolder(const std::filesystem::path& folder);

// The whole content of `path`, or nullopt when no file is there. A file larger
// than `maxBytes` throws std::system_error with std::errc::file_too_large, so a
// huge untrusted file is never read into memory.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path,
                                            std::size_t maxBytes = 64u * 1024u * 1024u);

// Renames `path` to "<path>.corrupt-<unixSeconds>", or "...-<unixSeconds>-2",
// "-3"... when that name is taken, and returns the new path. Never replaces an
// existing file.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace engine
