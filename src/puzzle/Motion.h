// One piece's motion on its board: where a direction leads, what the piece does there, and where
// a road sends it on. The game animates what these decide; the swipe simulation and the solver
// apply them without a clock.
#pragma once

#include <cstdint>
#include <optional>

#include "puzzle/Types.h"

namespace lockstep {

// A position on a board; row 0 is the top row.
struct GridCell {
    int32_t Row = 0;
    int32_t Col = 0;
    bool operator==(const GridCell&) const = default;
};

struct GridOffset {
    int32_t Rows = 0;
    int32_t Cols = 0;
    bool operator==(const GridOffset&) const = default;
};

// Rows grow downwards, so Up is one row less. A value outside the enumeration moves nowhere.
constexpr GridOffset NeighborOffset(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up:
            return {-1, 0};
        case MoveDirection::Left:
            return {0, -1};
        case MoveDirection::Right:
            return {0, 1};
        case MoveDirection::Down:
            return {1, 0};
    }
    return {};
}

struct BoardSize {
    int32_t Rows = 0;
    int32_t Cols = 0;
    constexpr bool Contains(GridCell cell) const {
        return cell.Row >= 0 && cell.Col >= 0 && cell.Row < Rows && cell.Col < Cols;
    }
};

// The cell one step away; none beyond the board.
constexpr std::optional<GridCell> Neighbor(BoardSize board, GridCell from,
                                           MoveDirection direction) {
    const GridOffset step = NeighborOffset(direction);
    const GridCell next{from.Row + step.Rows, from.Col + step.Cols};
    if (!board.Contains(next)) return std::nullopt;
    return next;
}

enum class MotionKind {
    Step,  // onto the neighbour, whatever its kind, None included
    Bump,  // against a Wall and back: the piece keeps its cell
    Off,   // beyond the edge: the piece leaves its board
};

// What a motion toward a neighbour of this kind is; none for no neighbour.
constexpr MotionKind MotionTo(std::optional<BlockType> neighbor) {
    if (!neighbor) return MotionKind::Off;
    return *neighbor == BlockType::Wall ? MotionKind::Bump : MotionKind::Step;
}

struct Motion {
    MotionKind Kind = MotionKind::Step;
    std::optional<GridCell> Target;  // the neighbour stepped onto or bumped against; none if Off
    bool operator==(const Motion&) const = default;
};

// `kindAt(GridCell)` gives the kind of a cell of the board; it is asked about the target only.
template <class KindAt>
constexpr Motion MotionFrom(BoardSize board, GridCell from, MoveDirection direction,
                            const KindAt& kindAt) {
    const std::optional<GridCell> target = Neighbor(board, from, direction);
    if (!target) return {MotionKind::Off, std::nullopt};
    return {MotionTo(kindAt(*target)), target};
}

// Where a directional road carries a piece that arrives on it; none for every other kind, which
// lets the piece rest.
constexpr std::optional<MoveDirection> CarryDirection(BlockType type) {
    switch (type) {
        case BlockType::LeftRoad:
            return MoveDirection::Left;
        case BlockType::RightRoad:
            return MoveDirection::Right;
        case BlockType::UpRoad:
            return MoveDirection::Up;
        case BlockType::DownRoad:
            return MoveDirection::Down;
        default:
            return std::nullopt;
    }
}

constexpr bool IsDirectionalRoad(BlockType type) {
    return CarryDirection(type).has_value();
}

}  // namespace lockstep
