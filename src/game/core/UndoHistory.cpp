/*
 * Pairs a count of swipes with two stacks of cells, one for each board. Leaving a cell pushes it,
 * and taking back lowers the count and pops each stack once.
 */
#include "game/core/UndoHistory.h"

namespace lockstep {

namespace {
size_t Board(MapType map) {
    return map == MapType::Black ? 0 : 1;
}

Block* Pop(std::vector<Block*>& cells) {
    if (cells.empty()) return nullptr;
    Block* last = cells.back();
    cells.pop_back();
    return last;
}
}  // namespace

void UndoHistory::Clear() {
    _moves = 0;
    for (auto& cells : _rested) cells.clear();
}

void UndoHistory::Leaving(MapType map, Block* cell) {
    _rested[Board(map)].push_back(cell);
}

std::optional<UndoHistory::Cells> UndoHistory::TakeBack() {
    // The count decides, not the stacks: at zero neither stack is touched.
    if (_moves == 0) return std::nullopt;
    --_moves;
    return Cells{Pop(_rested[Board(MapType::Black)]), Pop(_rested[Board(MapType::White)])};
}

}  // namespace lockstep
