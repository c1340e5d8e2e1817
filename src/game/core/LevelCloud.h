// A level's keys as a backend record holds them, for the level record reader.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/backend/CloudObject.h"

namespace lockstep {

// The record's level keys as one JSON object, for ReadLevelRecord.
nlohmann::json LevelKeys(const CloudObject& record);

}  // namespace lockstep
