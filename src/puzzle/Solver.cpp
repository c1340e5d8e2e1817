#include "puzzle/Solver.h"

#include <algorithm>
#include <map>
#include <queue>
#include <stdexcept>
#include <tuple>

namespace lockstep {

namespace {

constexpr MoveDirection Directions[] = {MoveDirection::Up, MoveDirection::Left,
                                        MoveDirection::Right, MoveDirection::Down};
constexpr std::string_view Letters = "ULRD";  // in the order of the enumeration's numbers

struct Step {
    RestState From;
    MoveDirection Swipe;
};

// std::map needs an order; states are few (at most 49 x 49).
struct StateLess {
    bool operator()(const RestState& a, const RestState& b) const {
        auto key = [](const RestState& s) {
            return std::tuple(s.Black.Row, s.Black.Col, s.White.Row, s.White.Col);
        };
        return key(a) < key(b);
    }
};

}  // namespace

std::optional<std::vector<MoveDirection>> Solve(const LevelData& level) {
    const Boards boards(level);
    const std::optional<RestState> start = StartState(boards);
    if (!start) return std::nullopt;
    return Solve(boards, *start);
}

std::optional<std::vector<MoveDirection>> Solve(const Boards& boards, RestState from) {
    std::map<RestState, std::optional<Step>, StateLess> seen{{from, std::nullopt}};
    std::queue<RestState> frontier;
    frontier.push(from);
    auto pathTo = [&](RestState state) {
        std::vector<MoveDirection> path;
        while (const auto& step = seen.at(state)) {
            path.push_back(step->Swipe);
            state = step->From;
        }
        std::reverse(path.begin(), path.end());
        return path;
    };
    while (!frontier.empty()) {
        const RestState state = frontier.front();
        frontier.pop();
        for (MoveDirection swipe : Directions) {
            const SwipeResult result = ResolveSwipe(boards, state, swipe);
            if (result.OrderDependent) continue;
            if (result.Outcome == SwipeOutcome::Win) {
                std::vector<MoveDirection> path = pathTo(state);
                path.push_back(swipe);
                return path;
            }
            if (result.Outcome != SwipeOutcome::Continue) continue;
            if (seen.emplace(result.Rest, Step{state, swipe}).second) frontier.push(result.Rest);
        }
    }
    return std::nullopt;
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
