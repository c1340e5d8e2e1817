// Whether a level can be won, and if not, the first thing its maker has to mend.
#pragma once

#include <optional>

#include "puzzle/LevelData.h"

namespace lockstep {

// In the order a maker meets them: each map's Start before its End, Black before White, and only
// then whether any swipes win.
enum class Unsolvable { BlackNoStart, BlackNoEnd, WhiteNoStart, WhiteNoEnd, NoWin };

struct Solvability {
    std::optional<int> Par;                 // the length of a shortest solution
    Unsolvable Reason = Unsolvable::NoWin;  // why not, when there is no par
};

Solvability CheckSolvability(const LevelData& level);
// The first map without a Start: the game would have no piece to place there.
std::optional<Unsolvable> MissingStart(const LevelData& level);

}  // namespace lockstep
