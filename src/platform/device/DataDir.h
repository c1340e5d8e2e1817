// The per-user data folder: preferences, credentials, the device secret and the embedded store.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace lockstep {

// `overrideDir` (from --data-dir) when not empty, else $XDG_DATA_HOME/lockstep, else
// ~/.local/share/lockstep; the folder is created (mode 0700) when missing. Reads the environment
// through `getenv` (replaceable for tests). Throws std::filesystem::filesystem_error when the
// folder cannot be made, std::runtime_error when there is no home folder to put it in.
std::filesystem::path DataDir(const std::string& overrideDir,
                              const std::function<const char*(const char*)>& getenv);

}  // namespace lockstep
