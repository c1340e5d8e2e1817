// The command line of the game.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lockstep {

// Of a window, in screen points (headless: in pixels).
struct WindowSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(WindowSize, WindowSize) = default;
};

struct Options {
    bool Headless = false;
    std::string DataDir;               // empty: the per-user data folder
    std::string Script;                // "-" for standard input
    std::string Trace;                 // "-" for standard output
    std::string DeviceId;              // stands in for the machine's identity
    std::string Lang;                  // overrides the system language name
    std::optional<WindowSize> Window;  // the size to open at, instead of the remembered one
    bool Help = false;
    bool Version = false;
    std::string WindowText;  // --window as given; read into Window
};

struct OptionsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws OptionsError for an unknown option, a missing value or a repeated option.
Options ParseOptions(const std::vector<std::string>& args);

extern const char* const Usage;

}  // namespace lockstep
