/*
 * Turns the argument list into an Options value in one pass, then reads the window size from its
 * text. Flags set a bool and may repeat; an option with a value is looked up in a table that names
 * the Options member to fill, and it consumes the argument after it. Input that fails a check ends
 * the parse with an OptionsError.
 */
#include "Options.h"

#include <array>
#include <string>

namespace lockstep {

const char* const Usage =
    "usage: lockstep [--headless] [--data-dir DIR] [--script FILE|-] [--trace FILE|-]\n"
    "                [--device-id SECRET] [--lang NAME] [--window WIDTHxHEIGHT]\n"
    "       lockstep --help | --version\n";

namespace {
struct ValueOption {
    const char* name;
    std::string Options::*field;
};
// A further option that takes text needs a row here and a string member in Options; the parse loop
// stays as it is.
constexpr std::array<ValueOption, 6> ValueOptions{{
    {"--data-dir", &Options::DataDir},
    {"--script", &Options::Script},
    {"--trace", &Options::Trace},
    {"--device-id", &Options::DeviceId},
    {"--lang", &Options::Lang},
    {"--window", &Options::WindowText},
}};

// Beyond any real screen; a larger side is a slip of the keyboard.
constexpr int MaxSide = 32768;

WindowSize ParseWindowSize(const std::string& text) {
    const auto bad = [&] {
        return OptionsError("--window needs WIDTHxHEIGHT, both from 1 to " +
                            std::to_string(MaxSide) + ": " + text);
    };
    // The first x splits the text: "800x600x2" leaves "600x2" as the height, which the digit check
    // refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) throw bad();
    const auto side = [&](const std::string& digits) {
        // Five digits are enough for MaxSide and keep std::stoi within range; signs and spaces
        // fail the digit test.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            throw bad();
        const int value = std::stoi(digits);
        if (value < 1 || value > MaxSide) throw bad();
        return value;
    };
    return {side(text.substr(0, x)), side(text.substr(x + 1))};
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            options.Headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        if (arg == "--version") {
            options.Version = true;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const auto& o : ValueOptions)
            if (arg == o.name) option = &o;
        if (!option) throw OptionsError("unknown option: " + arg);
        // An empty value counts as missing, so an empty WindowText after the loop means that
        // --window was not given.
        if (i + 1 >= args.size() || args[i + 1].empty()) throw OptionsError(arg + " needs a value");
        for (const auto& s : seen)
            if (s == arg) throw OptionsError(arg + " given twice");
        seen.push_back(arg);
        options.*(option->field) = args[++i];
    }
    if (!options.WindowText.empty()) options.Window = ParseWindowSize(options.WindowText);
    return options;
}

}  // namespace lockstep
