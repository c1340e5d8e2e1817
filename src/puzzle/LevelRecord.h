// Levels as backend records of class "LevelData" and as entries of a catalogue file: the one
// reader and the grid encoding every writer uses. Cells are written in row-major order, each as
// {"RowIndex", "ColIndex", "BlockId"}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "puzzle/LevelData.h"

namespace lockstep {

// The largest board the game draws; the editor makes levels of exactly this size.
inline constexpr int32_t MaxLevelSize = 7;
// The longest name, in characters, a level may be given when it is made or renamed. Longer names
// stored earlier are still read.
inline constexpr size_t MaxLevelNameLength = 24;

// Reads one record into a level the game can build: 1 to MaxLevelSize rows and columns, each grid
// Row x Col cells that fill every position exactly once with a block kind 0 to 8. The names
// ("levelName", "levelNameZh") and "rejectReason" are optional, and keys it does not know are
// passed over. Anything else throws std::runtime_error that starts with `where` and
// names the key, before more than the record's own size is allocated.
LevelRef ReadLevelRecord(const nlohmann::json& record, const std::string& where);

// Whether a name may be given to a level: at most MaxLevelNameLength characters of UTF-8, each
// a letter of any script, a digit, a space, '-' or '_' (see LevelName.h).
bool IsValidLevelName(std::string_view name);

// One grid ("map1" Black, "map2" White) as the array of its cells in row-major order.
nlohmann::json EncodeGrid(const LevelData& level, MapType map);

}  // namespace lockstep
