/*
 * Finds a shortest winning list of swipes by following SearchRestStates, noting how each state was
 * first reached and walking back from the first win. FormatSwipes and ParseSwipes convert such
 * lists to letters and back, using a letter's position in Letters as the swipe's number.
 */
#include "puzzle/Solver.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "puzzle/StateSearch.h"

namespace lockstep {

namespace {

constexpr std::string_view Letters = "ULRD";  // in the order of the enumeration's numbers

}  // namespace

std::optional<std::vector<MoveDirection>> Solve(const LevelData& level) {
    const Boards boards(level);
    const std::optional<RestState> start = StartState(boards);
    if (!start) return std::nullopt;
    return Solve(boards, *start);
}

std::optional<std::vector<MoveDirection>> Solve(const Boards& boards, RestState from) {
    // How each state was first reached: the state before it and the swipe.
    std::vector<std::pair<int32_t, MoveDirection>> cameFrom{{-1, MoveDirection::Up}};
    std::optional<std::vector<MoveDirection>> solution;
    SearchRestStates(boards, from, [&](const SearchStep& step) {
        // Entry 0 stands for the start and each first reach adds one, so an index here equals the
        // search's state number.
        if (step.FirstReach) cameFrom.emplace_back(step.From, step.Swipe);
        if (step.Result.OrderDependent || step.Result.Outcome != SwipeOutcome::Win) return true;
        // States come in order of distance, so the first win is a shortest one. The path is
        // gathered backwards: a win by D from state 4, reached by R from state 1, reached by U
        // from 0, gives D R U, reversed to U R D.
        std::vector<MoveDirection> path{step.Swipe};
        for (int32_t state = step.From; state > 0;
             state = cameFrom[static_cast<size_t>(state)].first)
            path.push_back(cameFrom[static_cast<size_t>(state)].second);
        std::reverse(path.begin(), path.end());
        solution = std::move(path);
        return false;
    });
    return solution;
}

std::string FormatSwipes(const std::vector<MoveDirection>& swipes) {
    std::string text;
    for (MoveDirection swipe : swipes) {
        if (!text.empty()) text += ' ';
        text += Letters.at(static_cast<size_t>(swipe));
    }
    return text;
}

std::vector<MoveDirection> ParseSwipes(std::string_view text) {
    std::vector<MoveDirection> swipes;
    for (char letter : text) {
        if (letter == ' ') continue;
        const size_t at = Letters.find(letter);
        if (at == std::string_view::npos)
            throw std::invalid_argument("not a swipe letter (U, L, R, D): '" +
                                        std::string(1, letter) + "'");
        swipes.push_back(static_cast<MoveDirection>(at));
    }
    return swipes;
}

}  // namespace lockstep
