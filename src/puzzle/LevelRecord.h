// Levels as backend records of class "LevelData" and as entries of a catalogue file: the one
// reader and the grid encoding every writer uses. Cells are written in row-major order, each as
// {"RowIndex", "ColIndex", "BlockId"}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "puzzle/LevelData.h"

namespace lockstep {

enum class RecordCheck {
    // As the backend holds it: each cell lands at its own indices, "map2" at least as long as
    // "map1", an empty "map1" gives a level without grids.
    Record,
    // A catalogue file: besides, each grid has exactly Row x Col cells that fill every position
    // once with a known block kind.
    Complete,
};

// Reads one record. Only "levelName" is optional; any other missing key, a value of another type
// or a cell outside the grid throws std::runtime_error that starts with `where` and names the key.
LevelRef ReadLevelRecord(const nlohmann::json& record, const std::string& where,
                         RecordCheck check = RecordCheck::Record);

// One grid ("map1" Black, "map2" White) as the array of its cells in row-major order.
nlohmann::json EncodeGrid(const LevelData& level, MapType map);
// Whether every position of both grids holds a cell, so the level can be built.
bool IsComplete(const LevelData& level);

}  // namespace lockstep
