/*
 * Stores the window's size and fullscreen flag as JSON. Failures go to the error log instead of
 * the caller: Load then answers with nothing, so the window falls back to its default size, and
 * Save simply returns.
 */
#include "WindowState.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/ErrorLog.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/PrivateFile.h"

namespace lockstep {

namespace {
// Beyond any real screen; a larger value is a damaged file, not a preference.
constexpr int MaxSide = 32768;
}  // namespace

std::optional<WindowState> WindowState::Load(const std::filesystem::path& file, ErrorLog& errors) {
    // The upkeep comes before the read, so it happens even when the content is rejected.
    KeepPrivate(file, errors);
    RemoveLeftoverTemporaries(file.parent_path(), {FileName}, errors);
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(file, SettingsLimits);
    } catch (const std::system_error& e) {
        errors.Report(std::string("ignoring the window's size: ") + e.what());
        return std::nullopt;
    }
    if (!text) return std::nullopt;
    try {
        // Malformed JSON, a missing side and a side out of range (0 or 32769, say) all throw into
        // the catch below, so a caller gets both sides or nothing.
        const nlohmann::json doc = nlohmann::json::parse(*text);
        // Compared before the conversion, which is undefined for a number beyond an int's range
        // and would take false for 0.
        for (const char* side : {"width", "height"})
            if (!doc.at(side).is_number() || !(doc[side] > 0 && doc[side] <= MaxSide))
                throw std::out_of_range(std::string("the ") + side + " " + doc[side].dump() +
                                        " is not a window's");
        WindowState state;
        state.Width = doc.at("width").get<int>();
        state.Height = doc.at("height").get<int>();
        // A missing flag means windowed, but one that is not a boolean throws and discards the
        // size as well.
        state.Fullscreen = doc.value("fullscreen", false);
        return state;
    } catch (const std::exception& e) {
        errors.Report("ignoring " + file.string() + ": " + e.what());
        return std::nullopt;
    }
}

void WindowState::Save(const std::filesystem::path& file, ErrorLog& errors) const {
    const nlohmann::json doc = {{"width", Width}, {"height", Height}, {"fullscreen", Fullscreen}};
    try {
        WriteFileAtomically(file, doc.dump(2) + "\n", PrivateMode);
    } catch (const std::system_error& e) {
        errors.Report(e.what());
    }
}

}  // namespace lockstep
