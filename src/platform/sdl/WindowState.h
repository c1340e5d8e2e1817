// The window's size and fullscreen flag, remembered between runs in window.json in the data
// folder.
#pragma once

#include <filesystem>
#include <optional>

namespace lockstep {

class ErrorLog;

struct WindowState {
    int Width = 0;  // of the window when not fullscreen, in screen points
    int Height = 0;
    bool Fullscreen = false;

    static constexpr const char* FileName = "window.json";

    // Nothing when there is no file yet; a file that cannot be used (not a small regular file, or
    // not a window's size) is reported and ignored. One open to other users is made private.
    static std::optional<WindowState> Load(const std::filesystem::path& file, ErrorLog& errors);
    // Written whole for the user alone, atomically, so a crash never leaves half a file. A
    // failure is reported; the game goes on.
    void Save(const std::filesystem::path& file, ErrorLog& errors) const;
};

}  // namespace lockstep
