// The painted cell kinds by the short names the command line and the report use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/Types.h"

namespace lockstep {

// "wall", "gap", "left", "right", "up", "down"; none for any other name.
std::optional<BlockType> KindNamed(std::string_view name);
// The short name of a painted kind; the enumeration's name for any other.
std::string_view ShortName(BlockType kind);
// The names joined by commas, "-" for none.
std::string KindList(const std::vector<BlockType>& kinds);

}  // namespace lockstep
