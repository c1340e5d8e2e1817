// Picks system font faces through fontconfig: a sans face that covers the characters of a text,
// so Chinese gets a CJK face such as Noto Sans CJK and English the system's usual sans.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lockstep {

struct FontFace {
    std::string File;
    int Index = 0;  // within a font collection
    // The face has no bold weight, so the renderer must embolden it.
    bool SyntheticBold = false;

    auto operator<=>(const FontFace&) const = default;
};

class FontFinder {
  public:
    // Nothing when fontconfig knows no scalable face at all.
    std::optional<FontFace> Find(std::string_view text, bool bold);

  private:
    std::optional<FontFace> Match(std::string_view text, bool bold) const;

    std::map<std::pair<bool, std::string>, std::optional<FontFace>> _found;
};

}  // namespace lockstep
