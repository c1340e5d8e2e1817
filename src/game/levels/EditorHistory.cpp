/*
 * Undo and redo for the level editor, built on whole snapshots of a level's block ids and its
 * runnable flag. Open remembers the level before an edit, and Changed files that snapshot as an
 * undo step if the level now differs. Undo and Redo each move one step across, saving the present
 * state on the opposite stack before overwriting it.
 */
#include "game/levels/EditorHistory.h"

#include <memory>
#include <utility>

namespace lockstep {

namespace {
constexpr MapType Maps[] = {MapType::Black, MapType::White};
constexpr int32_t None = static_cast<int32_t>(BlockType::None);
}  // namespace

EditorHistory::Snapshot EditorHistory::Of(const LevelData& level) {
    Snapshot snapshot{{}, level.Runnable};
    for (MapType map : Maps)
        for (int row = 0; row < level.Row; ++row)
            for (int col = 0; col < level.Col; ++col) {
                const CellRef cell = level.GetFormationCell(map, row, col);
                // A position never filled plays as an empty cell.
                snapshot.cells.push_back(cell ? cell->BlockId : None);
            }
    return snapshot;
}

// Ids carry no position, so this must walk in the same order as Of, over a level of the same size.
// With 2 rows and 3 columns, White's row 1, column 2 is id 6 + 3 + 2 = 11 of 0 to 11.
void EditorHistory::Put(const Snapshot& snapshot, LevelData& level) {
    size_t at = 0;
    for (MapType map : Maps)
        for (int row = 0; row < level.Row; ++row)
            for (int col = 0; col < level.Col; ++col) {
                if (at >= snapshot.cells.size()) return;
                const int32_t id = snapshot.cells[at++];
                if (const CellRef cell = level.GetFormationCell(map, row, col))
                    cell->BlockId = id;
                else if (id != None)
                    level.AddMapCell(map, std::make_shared<CellData>(CellData{row, col, id}));
            }
    level.Runnable = snapshot.runnable;
}

void EditorHistory::Open(const LevelData& level) {
    _open = Of(level);
}

// An unchanged level leaves the open snapshot in place, while a recorded step closes it, so later
// calls add nothing until Open is called again. A new edit also drops the redo steps, which
// followed from a state now left behind.
void EditorHistory::Changed(const LevelData& level) {
    if (!_open || Of(level) == *_open) return;
    Push(_undo, std::move(*_open));
    _open.reset();
    _redo.clear();
}

bool EditorHistory::Undo(LevelData& level) {
    if (_undo.empty()) return false;
    _open.reset();
    Push(_redo, Of(level));
    Put(_undo.back(), level);
    _undo.pop_back();
    return true;
}

bool EditorHistory::Redo(LevelData& level) {
    if (_redo.empty()) return false;
    _open.reset();
    Push(_undo, Of(level));
    Put(_redo.back(), level);
    _redo.pop_back();
    return true;
}

void EditorHistory::Forget() {
    _open.reset();
    _undo.clear();
    _redo.clear();
}

// Past Limit the oldest step goes, so the most recent ones stay within reach.
void EditorHistory::Push(std::deque<Snapshot>& steps, Snapshot snapshot) {
    steps.push_back(std::move(snapshot));
    if (steps.size() > Limit) steps.pop_front();
}

}  // namespace lockstep
