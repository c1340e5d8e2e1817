#include "game/core/GameHint.h"

#include <stdexcept>

#include "game/core/Block.h"
#include "game/core/Hero.h"
#include "game/core/MapManager.h"
#include "platform/scene/Node.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"

namespace lockstep {

namespace {
std::optional<GridCell> RestingCell(const Hero* hero) {
    if (!hero || !hero->Owner().ActiveSelf() || !hero->CurBlock) return std::nullopt;
    return GridCell{hero->CurBlock->RowIndex, hero->CurBlock->ColIndex};
}
}  // namespace

// A hint is rare and the boards are small: they are read again each time rather than kept.
std::optional<MoveDirection> NextSwipe(const MapManager& map) {
    const auto black = RestingCell(map.BlackHero);
    const auto white = RestingCell(map.WhiteHero);
    if (!map.LevelData || !black || !white) return std::nullopt;
    try {
        const auto solution = Solve(Boards(*map.LevelData), RestState{*black, *white});
        if (!solution || solution->empty()) return std::nullopt;
        return solution->front();
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

}  // namespace lockstep
