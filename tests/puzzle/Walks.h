// Random walks through small random levels: swipes whose results the pure rules decided, for
// the rules' own tests and for the cross-check against the real game.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TextLevel.h"
#include "puzzle/Rules.h"

namespace lockstep::test {

// Small random levels, dense with walls, gaps and roads so that every rule comes up.
struct RandomLevel {
    std::vector<std::string> black, white;
};

inline RandomLevel MakeRandomLevel(std::mt19937& rng) {
    // Raw draws with a modulo, not a distribution, so every standard library makes the same.
    auto draw = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const size_t rows = 1 + draw(4), cols = 2 + draw(3);
    const std::string kinds = "....##_<>^v<>^v";
    RandomLevel level;
    for (auto* board : {&level.black, &level.white}) {
        std::string cells;
        for (size_t i = 0; i < rows * cols; ++i) cells += kinds[draw(kinds.size())];
        const size_t start = draw(cells.size());
        size_t end = draw(cells.size() - 1);
        end += end >= start;
        cells[start] = 'S';
        cells[end] = 'E';
        for (size_t r = 0; r < rows; ++r) board->push_back(cells.substr(r * cols, cols));
    }
    return level;
}

// A walk of swipes from the start, each one whose result does not depend on the order of two
// completions, until the level is decided or the walk has run long enough. It mostly keeps the
// level going, so that later swipes start from cells a first swipe cannot reach, and it seeks
// out the rare outcomes.
struct Walk {
    RandomLevel level;
    std::vector<std::pair<MoveDirection, SwipeResult>> swipes;
};

inline Walk MakeWalk(unsigned seed) {
    using D = MoveDirection;
    using O = SwipeOutcome;
    std::mt19937 rng(seed);
    Walk walk{MakeRandomLevel(rng), {}};
    const Boards boards(*MakeLevel(walk.level.black, walk.level.white));
    RestState rest = *StartState(boards);
    for (int i = 0; i < 12; ++i) {
        std::vector<std::pair<D, SwipeResult>> rare, going, any;
        for (int d = 0; d < 4; ++d) {
            const SwipeResult result = ResolveSwipe(boards, rest, static_cast<D>(d));
            if (result.OrderDependent) continue;
            any.emplace_back(static_cast<D>(d), result);
            if (result.Outcome == O::Continue) going.push_back(any.back());
            if (result.Outcome == O::Win || result.Outcome == O::Loop) rare.push_back(any.back());
        }
        const auto& choices = !rare.empty() && rng() % 2 == 0    ? rare
                              : !going.empty() && rng() % 4 != 0 ? going
                                                                 : any;
        if (choices.empty()) break;
        walk.swipes.push_back(choices[rng() % choices.size()]);
        if (walk.swipes.back().second.Outcome != O::Continue) break;
        rest = walk.swipes.back().second.Rest;
    }
    return walk;
}

inline constexpr unsigned Walks = 300;

}  // namespace lockstep::test
