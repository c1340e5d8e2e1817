// The editor's undo and redo: the level on the grids as it was before each change, one step per
// press, per drag that paints and per clear. It belongs to one level: loading another starts it
// empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "puzzle/LevelData.h"

namespace lockstep {

class EditorHistory {
  public:
    // Older steps fall off the far end; a long session must not grow without end.
    static constexpr size_t Limit = 100;

    // What a step brings back: both maps' block ids, Map1 then Map2 row by row, and whether
    // these very cells were passed in a test play.
    struct Snapshot {
        std::vector<int32_t> cells;
        bool runnable = false;
        bool operator==(const Snapshot&) const = default;
    };
    static Snapshot Of(const LevelData& level);
    static void Put(const Snapshot& snapshot, LevelData& level);

    // A change may follow: the level as it is now is what undoing it brings back.
    void Open(const LevelData& level);
    // The opened change happened. The first call after Open that finds the level changed makes
    // the step and drops the redo steps; later calls add nothing, so a drag is one step.
    void Changed(const LevelData& level);
    // Both put the level back as it was before the step, or after it; false when there is none.
    bool Undo(LevelData& level);
    bool Redo(LevelData& level);
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    void Forget();

  private:
    static void Push(std::deque<Snapshot>& steps, Snapshot snapshot);
    std::optional<Snapshot> _open;
    std::deque<Snapshot> _undo;
    std::deque<Snapshot> _redo;
};

}  // namespace lockstep
