// What the game asks of the device and the installation: its version and the system language.
#pragma once

#include <string>

namespace lockstep {

struct AppInfo {
    std::string Version = "0.0.0";
    // An English name such as "English" or "ChineseSimplified".
    std::string Language = "English";
};

}  // namespace lockstep
