#include "platform/backend/BackendSettings.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/device/AtomicFile.h"

namespace lockstep {

namespace {

constexpr std::array Keys = {"AppId", "AppKey", "Server"};

// Each value goes into a request line or a header, where a line break would start a header of
// its own; no control character belongs in any of them.
bool HasControlCharacter(const std::string& value) {
    return std::any_of(value.begin(), value.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

BackendSettings Parse(const std::filesystem::path& file, const std::string& text) {
    const auto refuse = [&](const std::string& why) -> BackendSettingsError {
        return BackendSettingsError("the backend settings " + file.string() + " " + why);
    };
    // No parser message: it would quote the file's text, which holds the key.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw refuse("are not valid JSON");
    if (!json.is_object()) throw refuse("are not a JSON object");
    for (const auto& [key, value] : json.items())
        if (std::find(Keys.begin(), Keys.end(), key) == Keys.end())
            throw refuse("have an unknown key \"" + key + "\"");
    for (const char* key : Keys) {
        const auto found = json.find(key);
        if (found == json.end()) throw refuse(std::string("lack the key \"") + key + "\"");
        if (!found->is_string()) throw refuse(std::string("\"") + key + "\" is not a string");
        if (HasControlCharacter(found->get<std::string>()))
            throw refuse(std::string("have a control character in \"") + key + "\"");
    }
    BackendSettings settings{json["AppId"], json["AppKey"], json["Server"]};
    if (settings.AppId.empty()) throw refuse("have an empty \"AppId\"");
    if (settings.Server.empty()) throw refuse("have an empty \"Server\"");
    return settings;
}

}  // namespace

std::optional<BackendSettings> LoadBackendSettings(
    const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        const auto file = folder / BackendSettingsFile;
        std::optional<std::string> text;
        try {
            text = ReadWholeFile(file, SettingsLimits);
        } catch (const std::system_error& e) {
            // Names the file and what is wrong with it, never what it holds.
            throw BackendSettingsError(std::string("the backend settings file ") + e.what());
        }
        if (text) return Parse(file, *text);
    }
    return std::nullopt;
}

}  // namespace lockstep
