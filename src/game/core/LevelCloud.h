// A level's keys as a backend record holds them, for the level record reader.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/backend/CloudObject.h"
#include "puzzle/LevelData.h"

namespace lockstep {

// The record's level keys as one JSON object, for ReadLevelRecord.
nlohmann::json LevelKeys(const CloudObject& record);
// The same keys for a level the game holds, as ReadLevelRecord reads them back.
nlohmann::json LevelKeys(const LevelData& level);

}  // namespace lockstep
