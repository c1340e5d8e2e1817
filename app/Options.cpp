#include "Options.h"

#include <array>

namespace lockstep {

const char* const Usage =
    "usage: lockstep [--headless] [--data-dir DIR] [--script FILE|-] [--trace FILE|-]\n"
    "                [--device-id SECRET] [--lang NAME]\n"
    "       lockstep --help | --version\n";

namespace {
struct ValueOption {
    const char* name;
    std::string Options::*field;
};
constexpr std::array<ValueOption, 5> ValueOptions{{
    {"--data-dir", &Options::DataDir},
    {"--script", &Options::Script},
    {"--trace", &Options::Trace},
    {"--device-id", &Options::DeviceId},
    {"--lang", &Options::Lang},
}};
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
        if (i + 1 >= args.size() || args[i + 1].empty()) throw OptionsError(arg + " needs a value");
        for (const auto& s : seen)
            if (s == arg) throw OptionsError(arg + " given twice");
        seen.push_back(arg);
        options.*(option->field) = args[++i];
    }
    return options;
}

}  // namespace lockstep
