/*
 * Plays out one swipe on two boards, tick by tick. A Swipe holds both pieces: Run starts their
 * motions, then on each tick completes each moving piece and checks the result straight after it,
 * until something decides the level or both pieces rest. ResolveSwipe does this twice from the
 * same resting cells, once for each completion order, and compares the two results. Boards
 * flattens a level into one vector per map for these lookups, and StartState finds where the
 * pieces begin.
 */
#include "puzzle/Rules.h"

#include <array>
#include <stdexcept>
#include <string>

#include "puzzle/Verdict.h"

namespace lockstep {

namespace {

// A piece as the result check sees it: where it stands and the motion it is making.
struct Piece {
    MapType Map;
    std::optional<GridCell> At;  // none once it has left its board
    bool Moving = false;
    Motion Current = {};
};

class Swipe {
  public:
    Swipe(const Boards& boards, RestState rest)
        : _boards(boards), _black{MapType::Black, rest.Black}, _white{MapType::White, rest.White} {}

    SwipeResult Run(MoveDirection direction, bool blackFirst) {
        Start(_black, direction);
        Start(_white, direction);
        const std::array<Piece*, 2> order =
            blackFirst ? std::array{&_black, &_white} : std::array{&_white, &_black};
        // Every carry step arrives on a road; a chain longer than there are cells has come
        // round, and by then the other piece has long come to rest.
        const int ticks = 2 * _boards.Rows() * _boards.Cols() + 4;
        for (int tick = 0; tick < ticks; ++tick) {
            for (Piece* piece : order) {
                // A resting piece is neither completed nor checked again; from then on it matters
                // only as `other` in the moving piece's check.
                if (!piece->Moving) continue;
                Complete(*piece);
                Piece& other = piece == &_black ? _white : _black;
                // The check runs before the other piece completes. When both motions end on the
                // same tick, the first piece therefore still sees the other as moving, while the
                // second sees where the first has ended up. This is what can make the order
                // matter.
                if (auto outcome = Check(*piece, other)) return {*outcome, {}, false};
            }
            // Both cells are dereferenced here, so a piece that has left its board must already
            // have ended the swipe through Check.
            if (!_black.Moving && !_white.Moving)
                return {SwipeOutcome::Continue, {*_black.At, *_white.At}, false};
        }
        return {SwipeOutcome::Loop, {}, false};
    }

  private:
    std::optional<BlockType> KindUnder(const Piece& piece) const {
        if (!piece.At) return std::nullopt;
        return _boards.At(piece.Map, *piece.At);
    }

    void Start(Piece& piece, MoveDirection direction) {
        piece.Moving = true;
        piece.Current = MotionFrom(_boards.Size(), *piece.At, direction,
                                   [&](GridCell cell) { return _boards.At(piece.Map, cell); });
    }

    // A bump leaves the piece where it was; a road it arrives on carries it on at once.
    void Complete(Piece& piece) {
        // Cleared first, so that a bump or leaving the board ends the motion; only a road sets it
        // again, through Start.
        piece.Moving = false;
        if (piece.Current.Kind == MotionKind::Bump) return;
        piece.At = piece.Current.Target;
        if (!piece.At) return;
        if (const auto carry = CarryDirection(_boards.At(piece.Map, *piece.At)))
            Start(piece, *carry);
    }

    // The result check after a motion of `self`, with `other` as it is at that moment.
    std::optional<SwipeOutcome> Check(const Piece& self, const Piece& other) const {
        const OtherPiece seen =
            other.Moving ? OtherPiece::Moving() : OtherPiece::RestingOn(KindUnder(other));
        switch (CheckResult(KindUnder(self), seen)) {
            case Verdict::GoOn:
                return std::nullopt;
            case Verdict::Win:
                return SwipeOutcome::Win;
            case Verdict::SelfFails:
            case Verdict::OtherFails:
                return SwipeOutcome::Fail;
        }
        return std::nullopt;
    }

    // Held by reference, so the boards must outlive the Swipe.
    const Boards& _boards;
    Piece _black;
    Piece _white;
};

}  // namespace

Boards::Boards(const LevelData& level) : _rows(level.Row), _cols(level.Col) {
    for (MapType map : BothMaps) {
        std::vector<BlockType>& kinds = map == MapType::Black ? _black : _white;
        for (int r = 0; r < _rows; ++r) {
            for (int c = 0; c < _cols; ++c) {
                const CellRef cell = level.GetFormationCell(map, r, c);
                if (!cell)
                    throw std::invalid_argument("level \"" + level.LevelName +
                                                "\" has no cell at (" + std::to_string(r) + ", " +
                                                std::to_string(c) + ") of map " +
                                                std::to_string(static_cast<int>(map)));
                kinds.push_back(static_cast<BlockType>(cell->BlockId));
            }
        }
    }
}

// With 5 columns, cell (2, 3) is at index 2 * 5 + 3 = 13. A column past the edge can still give a
// valid index, that of a cell in a later row, so the range check of `at` doesn't replace the
// precondition.
BlockType Boards::At(MapType map, GridCell cell) const {
    const auto& kinds = map == MapType::Black ? _black : _white;
    return kinds.at(static_cast<size_t>(cell.Row * _cols + cell.Col));
}

std::optional<RestState> StartState(const Boards& boards) {
    std::optional<GridCell> black, white;
    for (int r = 0; r < boards.Rows(); ++r) {
        for (int c = 0; c < boards.Cols(); ++c) {
            if (boards.At(MapType::Black, {r, c}) == BlockType::Start) black = GridCell{r, c};
            if (boards.At(MapType::White, {r, c}) == BlockType::Start) white = GridCell{r, c};
        }
    }
    if (!black || !white) return std::nullopt;
    return RestState{*black, *white};
}

SwipeResult ResolveSwipe(const Boards& boards, RestState rest, MoveDirection direction) {
    SwipeResult result = Swipe(boards, rest).Run(direction, true);
    // Both runs leave OrderDependent false, so the comparison covers just the outcome and the
    // resting cells.
    result.OrderDependent = !(result == Swipe(boards, rest).Run(direction, false));
    return result;
}

SwipeResult ResolveSwipe(const LevelData& level, GridCell black, GridCell white,
                         MoveDirection direction) {
    return ResolveSwipe(Boards(level), {black, white}, direction);
}

}  // namespace lockstep
