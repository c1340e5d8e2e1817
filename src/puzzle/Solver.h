// Shortest winning swipe sequences, found by breadth-first search over resting states.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/Rules.h"
#include "puzzle/Types.h"

namespace lockstep {

// A shortest sequence of swipes, each given while both pieces rest, that wins the level. A swipe
// whose result depends on the order of two completions in one frame is never used, so the
// solution wins however the game orders them. None when no such sequence exists.
std::optional<std::vector<MoveDirection>> Solve(const LevelData& level);
// The same from pieces resting at `from`: its first swipe is the hint for that position. An empty
// sequence never comes back, as resting pieces have not won yet; none where no win is reachable.
std::optional<std::vector<MoveDirection>> Solve(const Boards& boards, RestState from);

// Swipes as letters U, L, R, D separated by single spaces, as in "R R U L".
std::string FormatSwipes(const std::vector<MoveDirection>& swipes);
// Throws std::invalid_argument for anything but such letters and spaces.
std::vector<MoveDirection> ParseSwipes(std::string_view text);

}  // namespace lockstep
