// What the game knows of the player for the whole run: the published levels in catalogue order
// and the highest level the player may enter.
#pragma once

#include <vector>

#include "core/LevelData.h"

namespace lockstep {

class Preferences;

class PlayerData {
  public:
    static inline std::vector<LevelRef> LevelDatas;
    static inline int UnlockLevelId = 1;
    // Where SetUnlockLevelId keeps the value between runs; none: only in memory.
    static inline Preferences* Prefs = nullptr;

    static void SetUnlockLevelId(int levelId);
};

}  // namespace lockstep
