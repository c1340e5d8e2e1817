// Which characters a level's name may hold: letters of any script (with the marks that build
// them), digits, spaces, '-' and '_'. Everything else (punctuation, symbols, emoji) is refused,
// so that a name reads the same in every font the game draws with and in the operator's lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lockstep {

// Whether one code point may appear in a name.
bool IsLevelNameCharacter(char32_t point);

// The code points of UTF-8 text; nothing for malformed bytes (a stray continuation, a cut
// sequence, an overlong form or a surrogate).
std::optional<std::u32string> DecodeName(std::string_view utf8);

}  // namespace lockstep
