// Where sprites come from: the assets folder and the layout's table of names to files.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace lockstep {

struct SpriteAssets {
    std::filesystem::path Dir;
    // Name to a path relative to Dir; a name not listed is sprites/<Name>.svg, else .png.
    std::map<std::string, std::string> Files;
};

}  // namespace lockstep
