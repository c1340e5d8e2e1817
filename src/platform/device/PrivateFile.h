// Files in the data folder hold sessions and password hashes: they are the user's alone.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace lockstep {

class ErrorLog;

inline constexpr mode_t PrivateMode = 0600;

// An existing file that other users may read or write is made private; the repair, or a failure
// to make it, is reported by file name. A missing file is left missing; a symbolic link, and
// whatever it points to, is left as it is, as is anything that is not a regular file.
void KeepPrivate(const std::filesystem::path& file, ErrorLog& log);

}  // namespace lockstep
