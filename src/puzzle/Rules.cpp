#include "puzzle/Rules.h"

#include <array>
#include <stdexcept>
#include <string>

namespace lockstep {

namespace {

GridCell Neighbor(GridCell cell, MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Up:
            return {cell.Row - 1, cell.Col};
        case MoveDirection::Left:
            return {cell.Row, cell.Col - 1};
        case MoveDirection::Right:
            return {cell.Row, cell.Col + 1};
        case MoveDirection::Down:
            return {cell.Row + 1, cell.Col};
    }
    return cell;
}

// A piece as the result check sees it: where it stands and the motion it is making.
struct Piece {
    MapType Map;
    std::optional<GridCell> At;  // none once it has left its board
    bool Moving = false;
    bool Bump = false;
    std::optional<GridCell> Target = std::nullopt;  // none when the motion leaves the board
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
                if (!piece->Moving) continue;
                Complete(*piece);
                Piece& other = piece == &_black ? _white : _black;
                if (auto outcome = Check(*piece, other)) return {*outcome, {}, false};
            }
            if (!_black.Moving && !_white.Moving)
                return {SwipeOutcome::Continue, {*_black.At, *_white.At}, false};
        }
        return {SwipeOutcome::Loop, {}, false};
    }

  private:
    BlockType Kind(const Piece& piece) const { return _boards.At(piece.Map, *piece.At); }
    bool OnEnd(const Piece& piece) const { return piece.At && Kind(piece) == BlockType::End; }

    void Start(Piece& piece, MoveDirection direction) {
        const GridCell next = Neighbor(*piece.At, direction);
        piece.Moving = true;
        piece.Target = _boards.Inside(next) ? std::optional(next) : std::nullopt;
        piece.Bump = piece.Target && _boards.At(piece.Map, next) == BlockType::Wall;
    }

    void Complete(Piece& piece) {
        piece.Moving = false;
        if (piece.Bump) return;
        piece.At = piece.Target;
        if (piece.At && IsDirectionalRoad(Kind(piece))) Start(piece, CarryDirection(Kind(piece)));
    }

    // The result check after a motion of `self`, with `other` as it is at that moment.
    std::optional<SwipeOutcome> Check(const Piece& self, const Piece& other) const {
        if (!self.At || Kind(self) == BlockType::None) return SwipeOutcome::Fail;
        if (other.Moving) return std::nullopt;
        if (OnEnd(self)) return OnEnd(other) ? SwipeOutcome::Win : SwipeOutcome::Fail;
        if (OnEnd(other)) return SwipeOutcome::Fail;
        return std::nullopt;
    }

    const Boards& _boards;
    Piece _black;
    Piece _white;
};

}  // namespace

Boards::Boards(const LevelData& level) : _rows(level.Row), _cols(level.Col) {
    for (int map = 1; map <= 2; ++map) {
        std::vector<BlockType>& kinds = map == 1 ? _black : _white;
        for (int r = 0; r < _rows; ++r) {
            for (int c = 0; c < _cols; ++c) {
                const CellRef cell = level.GetFormationCell(map, r, c);
                if (!cell)
                    throw std::invalid_argument(
                        "level \"" + level.LevelName + "\" has no cell at (" + std::to_string(r) +
                        ", " + std::to_string(c) + ") of map " + std::to_string(map));
                kinds.push_back(static_cast<BlockType>(cell->BlockId));
            }
        }
    }
}

bool Boards::Inside(GridCell cell) const {
    return cell.Row >= 0 && cell.Col >= 0 && cell.Row < _rows && cell.Col < _cols;
}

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
    result.OrderDependent = !(result == Swipe(boards, rest).Run(direction, false));
    return result;
}

SwipeResult ResolveSwipe(const LevelData& level, GridCell black, GridCell white,
                         MoveDirection direction) {
    return ResolveSwipe(Boards(level), {black, white}, direction);
}

}  // namespace lockstep
