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

// The whole content of `path`, or nullopt when nothing is there. A file larger
// than `maxBytes` throws std::system_error with std::errc::file_too_large, so a
// huge untrusted file is never read into memory. Only regular files are read: a
// folder throws std::errc::is_a_directory and anything else (a FIFO, a device)
// std::errc::not_supported, without blocking in open().
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path,
                                            std::size_t maxBytes = 64u * 1024u * 1024u);

// The hard link behind the backup rotation and MoveAside, replaceable so tests can
// act out a folder that refuses links (phone sandboxes answer EACCES). A function
// with link(2)'s contract; nullptr restores link(2). Returns the previous one.
using LinkFunction = int (*)(const char* from, const char* to);
LinkFunction SetLinkFunction(LinkFunction link);
// Links `to` to the file at `from`; 0 on success, else -1 with errno set.
int HardLink(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `path` to "<path>.corrupt-<unixSeconds>", or "...-<unixSeconds>-2",
// "-3"... when that name is taken, and returns the new path. Never replaces an
// existing file. Works on folders and special files too.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::int64_t unixSeconds);

}  // namespace engine
