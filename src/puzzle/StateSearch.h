// The breadth-first search over resting states that the solver and the level measures share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "puzzle/Rules.h"
#include "puzzle/Types.h"

namespace lockstep {

// The four swipes in the order every search tries them.
inline constexpr MoveDirection SearchDirections[] = {MoveDirection::Up, MoveDirection::Left,
                                                     MoveDirection::Right, MoveDirection::Down};

// One swipe tried from a reached state. States are numbered in the order they are first reached,
// the state searched from being 0.
struct SearchStep {
    int32_t From = 0;
    MoveDirection Swipe = MoveDirection::Up;
    SwipeResult Result;
    // The state it comes to rest in; none for a win, a failure, a loop, and for a swipe whose
    // result depends on the order of two completions, which the search never follows.
    std::optional<int32_t> To;
    bool FirstReach = false;  // `To` had not been reached before this step
};

// Tries every swipe from every state reachable from `from`, states in the order reached and
// swipes in SearchDirections order. `visit` returns false to end the search there. Returns the
// states reached, indexed as in the steps.
std::vector<RestState> SearchRestStates(const Boards& boards, RestState from,
                                        const std::function<bool(const SearchStep&)>& visit);

}  // namespace lockstep
