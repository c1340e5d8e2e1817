/*
 * Makes mirrored, turned or board-swapped copies of a level and finds which such change leads from
 * one level to another. Both tasks go through Apply, which reads the two maps into Boards and
 * changes them in a fixed order: mirror, quarter turns, swap. A Likeness has its meaning only in
 * that order.
 */
#include "puzzle/Symmetry.h"

#include <array>

namespace lockstep {

namespace {

// An empty position reads as None, so incomplete levels work too; Transformed then writes it out
// as a cell of that kind.
BlockType KindAt(const LevelData& level, MapType map, int row, int col) {
    const CellRef cell = level.GetFormationCell(map, row, col);
    return cell ? static_cast<BlockType>(cell->BlockId) : BlockType::None;
}

// A road's arrow after a mirror (left and right change places) or a clockwise quarter turn.
BlockType Mirrored(BlockType kind) {
    switch (kind) {
        case BlockType::LeftRoad:
            return BlockType::RightRoad;
        case BlockType::RightRoad:
            return BlockType::LeftRoad;
        default:
            return kind;
    }
}

// Moving the cells alone would leave the arrows pointing the old way, so each road has to turn
// with its board.
BlockType TurnedClockwise(BlockType kind) {
    switch (kind) {
        case BlockType::UpRoad:
            return BlockType::RightRoad;
        case BlockType::RightRoad:
            return BlockType::DownRoad;
        case BlockType::DownRoad:
            return BlockType::LeftRoad;
        case BlockType::LeftRoad:
            return BlockType::UpRoad;
        default:
            return kind;
    }
}

// The kinds of one board, row-major, with its size: small enough to turn by copying.
struct Board {
    int32_t Rows = 0;
    int32_t Cols = 0;
    std::vector<BlockType> Kinds;
    BlockType At(int row, int col) const { return Kinds[static_cast<size_t>(row * Cols + col)]; }
};

Board Read(const LevelData& level, MapType map) {
    Board board{level.Row, level.Col, {}};
    for (int r = 0; r < level.Row; ++r)
        for (int c = 0; c < level.Col; ++c) board.Kinds.push_back(KindAt(level, map, r, c));
    return board;
}

// On a board of 5 columns, column 0 takes its cells from column 4, and a LeftRoad found there
// becomes a RightRoad.
Board Mirror(const Board& board) {
    Board out{board.Rows, board.Cols, {}};
    for (int r = 0; r < board.Rows; ++r)
        for (int c = 0; c < board.Cols; ++c)
            out.Kinds.push_back(Mirrored(board.At(r, board.Cols - 1 - c)));
    return out;
}

// The cell at (r, c) of the turned board was at (Rows - 1 - c, r) before the turn.
Board TurnClockwise(const Board& board) {
    Board out{board.Cols, board.Rows, {}};
    for (int r = 0; r < out.Rows; ++r)
        for (int c = 0; c < out.Cols; ++c)
            out.Kinds.push_back(TurnedClockwise(board.At(board.Rows - 1 - c, r)));
    return out;
}

std::array<Board, 2> Apply(const LevelData& level, Likeness how) {
    std::array<Board, 2> boards{Read(level, MapType::Black), Read(level, MapType::White)};
    for (Board& board : boards) {
        // Mirroring has to come first: a mirror followed by a quarter turn gives another board
        // than the turn followed by the mirror.
        if (how.Mirrored) board = Mirror(board);
        for (int i = 0; i < how.QuarterTurns; ++i) board = TurnClockwise(board);
    }
    if (how.Swapped) std::swap(boards[0], boards[1]);
    return boards;
}

bool Same(const Board& a, const Board& b) {
    // The sizes must be compared as well, since a 2 x 3 and a 3 x 2 board hold equally many kinds.
    return a.Rows == b.Rows && a.Cols == b.Cols && a.Kinds == b.Kinds;
}

}  // namespace

LevelRef Transformed(const LevelData& of, Likeness how) {
    const auto boards = Apply(of, how);
    auto level = std::make_shared<LevelData>();
    level->LevelName = of.LevelName;
    // The size is taken after the turns, so a 4 x 6 level turned once becomes 6 x 4.
    level->Row = boards[0].Rows;
    level->Col = boards[0].Cols;
    for (size_t i = 0; i < boards.size(); ++i)
        for (int r = 0; r < level->Row; ++r)
            for (int c = 0; c < level->Col; ++c)
                level->AddMapCell(BothMaps[i],
                                  std::make_shared<CellData>(
                                      CellData{r, c, static_cast<int32_t>(boards[i].At(r, c))}));
    return level;
}

std::optional<Likeness> LikenessOf(const LevelData& level, const LevelData& original) {
    const std::array<Board, 2> target{Read(level, MapType::Black), Read(level, MapType::White)};
    // Tries 2 * 2 * 4 = 16 changes, starting with none at all, so equal levels give the plain
    // likeness. For a symmetric level several may fit; the first wins, with unswapped before
    // swapped and unmirrored before mirrored. The result is the change that turns `original` into
    // `level`, not the reverse.
    for (const bool swapped : {false, true})
        for (const bool mirrored : {false, true})
            for (int turns = 0; turns < 4; ++turns) {
                const Likeness how{mirrored, turns, swapped};
                const auto made = Apply(original, how);
                if (Same(made[0], target[0]) && Same(made[1], target[1])) return how;
            }
    return std::nullopt;
}

std::string Describe(Likeness how) {
    constexpr const char* Turns[] = {"", "turned a quarter", "turned half",
                                     "turned three quarters"};
    std::string words;
    const auto add = [&](const char* part) {
        words += (words.empty() ? "" : ", ") + std::string(part);
    };
    if (how.Mirrored) add("mirror");
    // Full turns drop out: five quarter turns read as "turned a quarter", and four add no words.
    if (how.QuarterTurns % 4 != 0) add(Turns[how.QuarterTurns % 4]);
    if (how.Swapped) add("boards swapped");
    return words.empty() ? "same" : words;
}

}  // namespace lockstep
