#include "WindowState.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {
// Beyond any real screen; a larger value is a damaged file, not a preference.
constexpr int MaxSide = 32768;
}  // namespace

std::optional<WindowState> WindowState::Load(const std::filesystem::path& file, ErrorLog& errors) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        WindowState state;
        // Compared before the conversion, which is undefined for a number beyond an int's range.
        for (const char* side : {"width", "height"})
            if (doc.at(side).is_number() && !(doc[side] >= 0 && doc[side] <= MaxSide))
                throw std::out_of_range(std::string("the ") + side + " " + doc[side].dump() +
                                        " is not a window's");
        state.Width = doc.at("width").get<int>();
        state.Height = doc.at("height").get<int>();
        state.Fullscreen = doc.value("fullscreen", false);
        if (state.Width <= 0 || state.Height <= 0 || state.Width > MaxSide ||
            state.Height > MaxSide)
            throw std::out_of_range("the size " + std::to_string(state.Width) + " x " +
                                    std::to_string(state.Height) + " is not a window's");
        return state;
    } catch (const std::exception& e) {
        errors.Report("ignoring " + file.string() + ": " + e.what());
        return std::nullopt;
    }
}

void WindowState::Save(const std::filesystem::path& file, ErrorLog& errors) const {
    const nlohmann::json doc = {{"width", Width}, {"height", Height}, {"fullscreen", Fullscreen}};
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            errors.Report("cannot write " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) errors.Report("cannot replace " + file.string() + ": " + error.message());
}

}  // namespace lockstep
