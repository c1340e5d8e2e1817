// Where an own level stands, as its row in the editor's level panel says.
#pragma once

#include <map>
#include <string>

#include "puzzle/LevelData.h"

namespace lockstep {

enum class LevelStatus {
    Draft,      // never won in a test play
    Passed,     // won in a test play, not sent
    Waiting,    // its sent copy waits for the operator
    Published,  // its sent copy was approved and is in the catalogue
    Rejected,   // its sent copy was turned down, perhaps with a reason
    Unsent,     // a copy sent while the server was away waits on the device
};

// `sent` holds the sent copies by objectId; a copy missing there (never read, or gone) leaves
// the level as it would be unsent. `unsent`: a newer copy waits on the device, which is what the
// player did last with the level, whatever became of an earlier copy.
LevelStatus StatusOf(const LevelData& own, const std::map<std::string, LevelRef>& sent,
                     bool unsent = false);

// The row's status line: the status in words, with the operator's reason for a rejection.
std::string StatusText(const LevelData& own, const std::map<std::string, LevelRef>& sent,
                       bool unsent = false);

}  // namespace lockstep
