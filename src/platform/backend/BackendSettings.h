// Where the game's backend is: the settings file backend.json supplied with the installation,
// {"AppId": ..., "AppKey": ..., "Server": ...}. Without one the game plays on its embedded store.
// The values are never logged, traced or shown, not even in the messages below.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lockstep {

struct BackendSettings {
    std::string AppId;
    std::string AppKey;
    std::string Server;
};

// A settings file that exists but cannot be used; the message names the file and the key.
class BackendSettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* BackendSettingsFile = "backend.json";

// The first of `folders` that holds backend.json decides; none: no settings. A file that is not
// a JSON object with exactly the three keys, each a string without control characters, AppId and
// Server not empty, throws BackendSettingsError, as does one that is not a small regular file.
std::optional<BackendSettings> LoadBackendSettings(
    const std::vector<std::filesystem::path>& folders);

}  // namespace lockstep
