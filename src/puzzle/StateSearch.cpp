/*
 * Explores breadth-first the resting states that swipes can reach and hands each try to a visitor.
 * The states vector is queue and numbering at once, while the map finds the number of a state seen
 * before.
 */
#include "puzzle/StateSearch.h"

#include <map>
#include <tuple>

namespace lockstep {

namespace {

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

std::vector<RestState> SearchRestStates(const Boards& boards, RestState from,
                                        const std::function<bool(const SearchStep&)>& visit) {
    std::vector<RestState> states{from};
    std::map<RestState, int32_t, StateLess> index{{from, 0}};
    // The states vector is the queue: those before `next` have been searched.
    for (size_t next = 0; next < states.size(); ++next) {
        const auto at = static_cast<int32_t>(next);
        for (MoveDirection swipe : SearchDirections) {
            SearchStep step{at, swipe, ResolveSwipe(boards, states[next], swipe), std::nullopt,
                            false};
            if (!step.Result.OrderDependent && step.Result.Outcome == SwipeOutcome::Continue) {
                // The new number is the vector's size before the push, so it matches the place the
                // state then takes. For a known state emplace changes nothing and returns the
                // existing entry.
                const auto [found, added] =
                    index.emplace(step.Result.Rest, static_cast<int32_t>(states.size()));
                if (added) states.push_back(step.Result.Rest);
                step.To = found->second;
                step.FirstReach = added;
            }
            // A new state is stored before the visit, so it is in the returned list even if the
            // visitor stops here.
            if (!visit(step)) return states;
        }
    }
    return states;
}

}  // namespace lockstep
