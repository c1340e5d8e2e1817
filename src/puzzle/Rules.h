// The move rules as a pure function: what one swipe, given while both pieces rest, leads to.
// No scene and no clock: the real game's motions are modelled as ticks of 0.2 s, each piece's
// motion and each check decided as the game decides them (Motion.h, Verdict.h).
#pragma once

#include <optional>
#include <vector>

#include "puzzle/LevelData.h"
#include "puzzle/Motion.h"
#include "puzzle/Types.h"

namespace lockstep {

// Both pieces at rest.
struct RestState {
    GridCell Black;
    GridCell White;
    bool operator==(const RestState&) const = default;
};

enum class SwipeOutcome {
    Continue,  // both pieces rest again and play goes on
    Win,
    Fail,
    Loop,  // a piece is carried for ever and nothing decides the level
};

struct SwipeResult {
    SwipeOutcome Outcome = SwipeOutcome::Continue;
    RestState Rest;  // the new resting cells; meaningful for Continue only
    // When both motions end in the same frame, the game delivers their completions one after the
    // other. This is set when the two orders lead to different results; the rest of the result is
    // the one for Black's completion first.
    bool OrderDependent = false;
    bool operator==(const SwipeResult&) const = default;
};

// The cell kinds of both boards, read once from a complete level.
class Boards {
  public:
    // Throws std::invalid_argument for a level with an empty position.
    explicit Boards(const LevelData& level);
    int32_t Rows() const { return _rows; }
    int32_t Cols() const { return _cols; }
    BoardSize Size() const { return {_rows, _cols}; }
    // Expects a cell inside the boards.
    BlockType At(MapType map, GridCell cell) const;

  private:
    int32_t _rows;
    int32_t _cols;
    std::vector<BlockType> _black;  // row-major
    std::vector<BlockType> _white;
};

// The pieces on their Start cells, the last in row-major order as the board builder places
// them; none when a board has no Start.
std::optional<RestState> StartState(const Boards& boards);

// Expects both cells inside the boards.
SwipeResult ResolveSwipe(const Boards& boards, RestState rest, MoveDirection direction);
SwipeResult ResolveSwipe(const LevelData& level, GridCell black, GridCell white,
                         MoveDirection direction);

}  // namespace lockstep
