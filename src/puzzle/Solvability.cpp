/*
 * Tells in how many swipes a level can be won, or names the first obstacle. CheckSolvability goes
 * through the Needs table before it calls Solve, so the search runs only when both maps have a
 * Start and an End; MissingStart uses the Start rows of the same table.
 */
#include "puzzle/Solvability.h"

#include <stdexcept>

#include "puzzle/Solver.h"

namespace lockstep {

namespace {

struct Need {
    MapType Map;
    BlockType Kind;
    Unsolvable Missing;
};
// The order of the rows decides which lack is reported when there are several.
constexpr Need Needs[] = {
    {MapType::Black, BlockType::Start, Unsolvable::BlackNoStart},
    {MapType::Black, BlockType::End, Unsolvable::BlackNoEnd},
    {MapType::White, BlockType::Start, Unsolvable::WhiteNoStart},
    {MapType::White, BlockType::End, Unsolvable::WhiteNoEnd},
};

bool Holds(const LevelData& level, MapType map, BlockType kind) {
    for (int row = 0; row < level.Row; ++row)
        for (int col = 0; col < level.Col; ++col) {
            const CellRef cell = level.GetFormationCell(map, row, col);
            // Empty cells are passed over, so a half-filled level can be examined too.
            if (cell && cell->BlockId == static_cast<int32_t>(kind)) return true;
        }
    return false;
}

}  // namespace

Solvability CheckSolvability(const LevelData& level) {
    for (const Need& need : Needs)
        if (!Holds(level, need.Map, need.Kind)) return {std::nullopt, need.Missing};
    try {
        if (const auto swipes = Solve(level)) return {static_cast<int>(swipes->size())};
    } catch (const std::invalid_argument&) {
        // A position never filled: the game cannot build the level, so no swipe wins it either.
    }
    return {std::nullopt, Unsolvable::NoWin};
}

std::optional<Unsolvable> MissingStart(const LevelData& level) {
    for (const Need& need : Needs)
        if (need.Kind == BlockType::Start && !Holds(level, need.Map, need.Kind))
            return need.Missing;
    return std::nullopt;
}

}  // namespace lockstep
