// What a level asks of a player, measured over the resting states its start can reach: for
// choosing and ordering levels, not for play.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/Rules.h"
#include "puzzle/Types.h"

namespace lockstep {

// Every resting state reachable from a start and the swipes between them. Like the solver, it
// never follows a swipe whose result depends on the order of two same-frame completions.
struct StateGraph {
    std::vector<RestState> States;           // in the order reached, the start first
    std::vector<int32_t> Depth;              // the fewest swipes to reach each state
    std::vector<std::vector<int32_t>> Next;  // each state's followed swipes, one entry a swipe
    std::vector<int32_t> Wins;               // each state's winning swipes
    int32_t OrderDependentSwipes = 0;        // tried from any state, and left out
};

StateGraph ExploreStates(const Boards& boards, RestState start);

// The fewest swipes to a win; the solver's par.
std::optional<int32_t> ParOf(const StateGraph& graph);
// How many different swipe sequences win in par swipes; 0 without a win. Saturates rather than
// wraps on boards with astronomically many.
uint64_t CountShortestSolutions(const StateGraph& graph);
// The reached states from which no win can be reached any more.
int32_t CountTraps(const StateGraph& graph);

// A wall on the outer ring of its board (a corner or an edge) with no reachable resting state
// that has its board's piece on one of the four cells beside: nothing ever bumps into it or
// rests beside it.
struct StrayWall {
    MapType Map = MapType::Black;
    GridCell Cell;
    bool operator==(const StrayWall&) const = default;
};
std::vector<StrayWall> FindStrayWalls(const Boards& boards, const StateGraph& graph);

// The painted kinds (Wall, None, the four roads) found on either board, in the order of their
// numbers.
std::vector<BlockType> PaintedKinds(const Boards& boards);
// The painted kinds that could go: turning every cell of the kind on both boards into plain Road
// leaves the par, and so whether the level can be won, as it was.
std::vector<BlockType> IdleKinds(const LevelData& level);

struct LevelMeasures {
    std::optional<int32_t> Par;  // none when no start or no win
    int32_t OrderDependentSwipes = 0;
    uint64_t ShortestSolutions = 0;
    int32_t States = 0;
    int32_t Traps = 0;
    std::vector<BlockType> Kinds;      // painted
    std::vector<BlockType> IdleKinds;  // painted but not needed
    std::vector<StrayWall> StrayWalls;

    double TrapShare() const { return States == 0 ? 0.0 : double(Traps) / double(States); }
};

// Throws std::invalid_argument for a level with an empty position.
LevelMeasures MeasureLevel(const LevelData& level);

}  // namespace lockstep
