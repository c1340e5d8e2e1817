// A level as the editor makes it: 7 x 7, both maps filled with empty cells, under the name the
// player gave it, not yet passed in a test play.
#pragma once

#include <cstdint>
#include <string>

#include "puzzle/LevelData.h"

namespace lockstep {

class EditorLevelData {
  public:
    // Every level the editor makes has this many rows and columns.
    static constexpr int32_t Size = 7;

    LevelRef LevelData;
    bool Runnable = false;

    // The name is kept exactly as given: neither trimmed nor tested.
    explicit EditorLevelData(const std::string& name);
};

}  // namespace lockstep
