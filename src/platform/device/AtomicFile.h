// Whole-file reads and atomic whole-file writes: a reader (or a crash) sees either the old
// contents or the new, never a mix.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lockstep {

// Writes a temporary file beside `path`, syncs it to disk and renames it over `path`. With a
// `mode`, the file has exactly that mode from before the first byte is written; without, the
// usual mode for a new file. Throws std::system_error naming the file; `path` is then unchanged.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::optional<mode_t> mode = std::nullopt);

// The whole file, or nullopt when it does not exist. Throws std::system_error naming the file
// when it exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace lockstep
