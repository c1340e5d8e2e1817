/*
 * Measures a level by exploring the resting states its start can reach and reading the figures off
 * the resulting graph. ExploreStates has to run first, since par, shortest solutions, traps and
 * stray walls are all worked out from its StateGraph, whose vectors share one index per state.
 * Idle kinds take another path: the level is repainted without one kind and solved afresh.
 * MeasureLevel ties these together and stops early when the boards have no start.
 */
#include "puzzle/LevelMeasures.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "puzzle/Motion.h"
#include "puzzle/Solver.h"
#include "puzzle/StateSearch.h"

namespace lockstep {

namespace {

// PaintedKinds reports kinds in this order, and IdleKinds inherits it.
constexpr BlockType Painted[] = {BlockType::None,      BlockType::Wall,   BlockType::LeftRoad,
                                 BlockType::RightRoad, BlockType::UpRoad, BlockType::DownRoad};

// Testing against max - b avoids forming the sum that would wrap; the subtraction itself cannot.
uint64_t SaturatingAdd(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}

uint64_t SaturatingMul(uint64_t a, uint64_t b) {
    // A zero factor is let through first, since the test divides by it.
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
        return std::numeric_limits<uint64_t>::max();
    return a * b;
}

size_t At(int32_t index) {
    return static_cast<size_t>(index);
}

// The level with every cell of `kind` on both boards made plain Road.
LevelData Repainted(const LevelData& level, BlockType kind) {
    LevelData copy;
    copy.LevelName = level.LevelName;
    // The size has to be in place before the first AddMapCell, which makes the grids from it.
    copy.Row = level.Row;
    copy.Col = level.Col;
    for (MapType map : BothMaps)
        for (int r = 0; r < level.Row; ++r)
            for (int c = 0; c < level.Col; ++c) {
                // Cells are shared by reference, so each is cloned before its kind changes;
                // otherwise the caller's level would be repainted too. The result is dereferenced
                // unchecked, so every position must be filled.
                auto cell = std::make_shared<CellData>(*level.GetFormationCell(map, r, c));
                if (cell->BlockId == static_cast<int32_t>(kind))
                    cell->BlockId = static_cast<int32_t>(BlockType::Road);
                copy.AddMapCell(map, cell);
            }
    return copy;
}

std::optional<size_t> ParOfLevel(const LevelData& level) {
    const auto solution = Solve(level);
    if (!solution) return std::nullopt;
    return solution->size();
}

}  // namespace

// The start's entries are added by hand, and each first reach appends one more to each vector,
// which keeps Depth, Next and Wins in step with the States that the search returns at the end.
StateGraph ExploreStates(const Boards& boards, RestState start) {
    StateGraph graph;
    graph.Depth.push_back(0);
    graph.Next.emplace_back();
    graph.Wins.push_back(0);
    graph.States = SearchRestStates(boards, start, [&](const SearchStep& step) {
        if (step.Result.OrderDependent) {
            ++graph.OrderDependentSwipes;
            return true;
        }
        if (step.FirstReach) {
            graph.Depth.push_back(graph.Depth[At(step.From)] + 1);
            graph.Next.emplace_back();
            graph.Wins.push_back(0);
        }
        // Two swipes that lead to the same state leave two entries here, so CountShortestSolutions
        // counts them as different sequences.
        if (step.To) graph.Next[At(step.From)].push_back(*step.To);
        if (step.Result.Outcome == SwipeOutcome::Win) ++graph.Wins[At(step.From)];
        return true;
    });
    return graph;
}

// The winning swipe is added to the depth: a start that can win at once has depth 0 and par 1.
std::optional<int32_t> ParOf(const StateGraph& graph) {
    // States come in order of depth, so the first that wins is one of the nearest.
    for (size_t s = 0; s < graph.States.size(); ++s)
        if (graph.Wins[s] > 0) return graph.Depth[s] + 1;
    return std::nullopt;
}

uint64_t CountShortestSolutions(const StateGraph& graph) {
    const std::optional<int32_t> par = ParOf(graph);
    if (!par) return 0;
    // Ways to reach each state in its fewest swipes; every way into a state comes from one
    // reached earlier, so one pass in the order reached adds them all up.
    std::vector<uint64_t> ways(graph.States.size(), 0);
    // The start is state 0 and is reached in one way, by no swipes at all.
    ways[0] = 1;
    uint64_t total = 0;
    for (size_t s = 0; s < graph.States.size(); ++s) {
        // Only states one swipe short of par can finish a shortest win. With par 3, two states at
        // depth 2 reached in 3 and 1 ways, with 1 and 2 winning swipes, give 3 * 1 + 1 * 2 = 5.
        if (graph.Depth[s] == *par - 1)
            total = SaturatingAdd(total, SaturatingMul(ways[s], uint64_t(graph.Wins[s])));
        for (int32_t next : graph.Next[s])
            if (graph.Depth[At(next)] == graph.Depth[s] + 1)
                ways[At(next)] = SaturatingAdd(ways[At(next)], ways[s]);
    }
    return total;
}

// Walks the swipes backwards from every state with a winning swipe; what that walk never touches
// is a trap. Without any win, all states count as traps.
int32_t CountTraps(const StateGraph& graph) {
    const size_t count = graph.States.size();
    std::vector<std::vector<size_t>> before(count);
    for (size_t s = 0; s < count; ++s)
        for (int32_t next : graph.Next[s]) before[At(next)].push_back(s);
    std::vector<bool> canWin(count, false);
    std::vector<size_t> frontier;
    for (size_t s = 0; s < count; ++s)
        if (graph.Wins[s] > 0) {
            canWin[s] = true;
            frontier.push_back(s);
        }
    while (!frontier.empty()) {
        const size_t s = frontier.back();
        frontier.pop_back();
        for (size_t prior : before[s])
            if (!canWin[prior]) {
                // Marked when pushed, so a state enters the frontier once and loops in the graph
                // cannot keep the walk going.
                canWin[prior] = true;
                frontier.push_back(prior);
            }
    }
    return static_cast<int32_t>(std::count(canWin.begin(), canWin.end(), false));
}

std::vector<StrayWall> FindStrayWalls(const Boards& boards, const StateGraph& graph) {
    std::vector<StrayWall> stray;
    const BoardSize size = boards.Size();
    for (MapType map : BothMaps)
        for (int r = 0; r < size.Rows; ++r)
            for (int c = 0; c < size.Cols; ++c) {
                const GridCell wall{r, c};
                const bool ring = r == 0 || c == 0 || r == size.Rows - 1 || c == size.Cols - 1;
                if (!ring || boards.At(map, wall) != BlockType::Wall) continue;
                const bool beside =
                    std::any_of(graph.States.begin(), graph.States.end(), [&](RestState state) {
                        // Row and column distances summing to 1 mean directly beside. For a wall
                        // at (0, 0), a piece at (0, 1) counts, while one at (1, 1) gives 2 and
                        // does not.
                        const GridCell piece = map == MapType::Black ? state.Black : state.White;
                        return std::abs(piece.Row - r) + std::abs(piece.Col - c) == 1;
                    });
                if (!beside) stray.push_back({map, wall});
            }
    return stray;
}

std::vector<BlockType> PaintedKinds(const Boards& boards) {
    std::vector<BlockType> kinds;
    for (BlockType kind : Painted) {
        bool found = false;
        for (MapType map : BothMaps)
            for (int r = 0; r < boards.Rows() && !found; ++r)
                for (int c = 0; c < boards.Cols() && !found; ++c)
                    found = boards.At(map, {r, c}) == kind;
        if (found) kinds.push_back(kind);
    }
    return kinds;
}

// Each kind is tried alone against the unchanged level, so two idle kinds are not necessarily idle
// together. A level that cannot be won compares none with none: a kind is idle there if removing
// it still leaves no win.
std::vector<BlockType> IdleKinds(const LevelData& level) {
    const std::optional<size_t> par = ParOfLevel(level);
    std::vector<BlockType> idle;
    for (BlockType kind : PaintedKinds(Boards(level)))
        if (ParOfLevel(Repainted(level, kind)) == par) idle.push_back(kind);
    return idle;
}

LevelMeasures MeasureLevel(const LevelData& level) {
    const Boards boards(level);
    LevelMeasures measures;
    measures.Kinds = PaintedKinds(boards);
    const std::optional<RestState> start = StartState(boards);
    // Without a start only Kinds is filled; the rest keep their defaults, so Par is none and
    // TrapShare gives 0.
    if (!start) return measures;
    const StateGraph graph = ExploreStates(boards, *start);
    measures.Par = ParOf(graph);
    measures.OrderDependentSwipes = graph.OrderDependentSwipes;
    measures.ShortestSolutions = CountShortestSolutions(graph);
    measures.States = static_cast<int32_t>(graph.States.size());
    measures.Traps = CountTraps(graph);
    measures.IdleKinds = IdleKinds(level);
    measures.StrayWalls = FindStrayWalls(boards, graph);
    return measures;
}

}  // namespace lockstep
