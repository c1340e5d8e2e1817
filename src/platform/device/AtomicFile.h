// Whole-file reads and atomic whole-file writes: a reader (or a crash) sees either the old
// contents or the new, never a mix.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace lockstep {

class ErrorLog;

// Writes a temporary file beside `path`, syncs it to disk and renames it over `path`. With a
// `mode`, the file has exactly that mode from before the first byte is written; without, the
// usual mode for a new file. Throws std::system_error naming the file; `path` is then unchanged.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::optional<mode_t> mode = std::nullopt);

// What ReadWholeFile takes: a regular file of at most `MaxBytes`, reached through a symbolic
// link only with `FollowLinks`. The default suits the shipped catalogue, the largest file read.
struct ReadLimits {
    size_t MaxBytes = size_t{16} << 20;
    bool FollowLinks = true;
};

// The device's settings are a few hundred bytes; anything near a megabyte is not one.
inline constexpr ReadLimits SettingsLimits{size_t{1} << 20, true};
// A link in place of a secret would have it read from, and repaired, wherever it points.
inline constexpr ReadLimits SecretLimits{size_t{1} << 20, false};

// The whole file, or nullopt when it does not exist. Throws std::system_error naming the file
// and what is wrong when it exists but cannot be read, or is not a regular file (a pipe, which
// would block, or a device, which may never end), is larger than allowed, or is a link where
// none is followed. Never blocks on what is in place of the file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         const ReadLimits& limits = {});

// Removes from `dir` the temporaries that WriteFileAtomically left for the files `names` when the
// game was killed mid-write. Only names of exactly that form, and only regular files untouched
// for longer than any write takes, so another process's write in progress is left alone. A
// temporary that cannot be removed is reported.
void RemoveLeftoverTemporaries(const std::filesystem::path& dir,
                               std::initializer_list<std::string_view> names, ErrorLog& log);

}  // namespace lockstep
