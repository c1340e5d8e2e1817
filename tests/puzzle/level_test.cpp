/*
 * Pins down how LevelData stores, replaces, deletes and reads cells in its two grids, and what it
 * does at the edges. A level starts with a size but no grids; the first add, or a delete within
 * the size, makes both at once. The helpers build an empty or a full 7 x 7 level, and counting the
 * filled positions afterwards shows whether a call touched more than it should. The last test
 * covers the names of the enumerators.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "puzzle/LevelData.h"

namespace lockstep {
namespace {

// Returns a shared cell, so a test can keep its own handle and compare identity, not just
// contents. The kind defaults to Road and is stored as a plain integer.
CellRef Cell(int row, int col, BlockType type = BlockType::Road) {
    return std::make_shared<CellData>(CellData{row, col, static_cast<int32_t>(type)});
}

// Sets only the size. The grids do not exist yet, which the tests of their creation rely on.
LevelData Level7x7() {
    LevelData level;
    level.Row = 7;
    level.Col = 7;
    return level;
}

// As the editor makes its levels: every position of both grids holds a cell.
LevelData FilledLevel7x7() {
    LevelData level = Level7x7();
    for (MapType map : BothMaps) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) level.AddMapCell(map, r, c, Cell(r, c));
        }
    }
    return level;
}

// Counts positions of both grids that hold a cell of whatever kind, so a None cell left by a
// delete counts too. A full 7 x 7 level gives 2 * 7 * 7 = 98, and one without grids gives 0.
int FilledPositions(const LevelData& level) {
    int filled = 0;
    for (MapType map : BothMaps) {
        for (int r = 0; r < level.Row; ++r) {
            for (int c = 0; c < level.Col; ++c) filled += level.GetFormationCell(map, r, c) ? 1 : 0;
        }
    }
    return filled;
}

TEST(Level, AddingToMap1MakesBothGridsButOnlyMap1HoldsTheCellAtItsOwnPosition) {
    LevelData level = Level7x7();
    ASSERT_FALSE(level.HasGrids());
    CellRef cell = Cell(2, 5, BlockType::Wall);
    level.AddMapCell(MapType::Black, cell);
    EXPECT_TRUE(level.HasGrids());
    // Compares the pointers: the level hands back the very cell that was added.
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 2, 5), cell);
    EXPECT_EQ(level.GetFormationCell(MapType::White, 2, 5), nullptr);
    EXPECT_EQ(FilledPositions(level), 1);
    // Both grids reach to the far corner of 7 x 7.
    EXPECT_NO_THROW(level.AddMapCell(MapType::Black, 6, 6, Cell(6, 6)));
    EXPECT_NO_THROW(level.AddMapCell(MapType::White, 6, 6, Cell(6, 6)));
}

// Only 1 and 2 name a grid. Another index is no error when adding: the grids are still made, but
// the cell goes nowhere, whichever overload is used.
TEST(Level, AddingWithAnIndexOtherThanOneOrTwoMakesTheGridsAndStoresNothing) {
    for (int index : {0, 3, -1}) {
        SCOPED_TRACE(index);
        const auto map = static_cast<MapType>(index);
        LevelData level = Level7x7();
        level.AddMapCell(map, Cell(1, 1));
        level.AddMapCell(map, 2, 2, Cell(2, 2));
        EXPECT_TRUE(level.HasGrids());
        EXPECT_EQ(FilledPositions(level), 0);
    }
}

// The position in the call decides where the cell is stored, here (1, 2), while the cell goes on
// saying (0, 0). Code that reads a cell's own indices can therefore disagree with where it found
// the cell.
TEST(Level, AddingAtAGivenPositionIgnoresAndKeepsTheCellsOwnFields) {
    LevelData level = Level7x7();
    CellRef cell = Cell(0, 0, BlockType::End);
    level.AddMapCell(MapType::White, 1, 2, cell);
    EXPECT_EQ(level.GetFormationCell(MapType::White, 1, 2), cell);
    EXPECT_EQ(level.GetFormationCell(MapType::White, 0, 0), nullptr);
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 1, 2), nullptr);
    EXPECT_EQ(cell->RowIndex, 0);
    EXPECT_EQ(cell->ColIndex, 0);
    EXPECT_EQ(cell->BlockId, static_cast<int32_t>(BlockType::End));
}

TEST(Level, AddingReplacesTheCellAlreadyThereAndSharesIt) {
    LevelData level = Level7x7();
    level.AddMapCell(MapType::Black, Cell(4, 3, BlockType::Wall));
    CellRef replacement = Cell(4, 3, BlockType::Start);
    level.AddMapCell(MapType::Black, replacement);
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 4, 3), replacement);
    // The level holds the same object as the caller, so a change made through this handle shows up
    // in the level without another add.
    replacement->BlockId = static_cast<int32_t>(BlockType::UpRoad);
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 4, 3)->BlockId,
              static_cast<int32_t>(BlockType::UpRoad));
}

// Both overloads refuse a position outside the grid, whether it comes from the arguments or from
// the cell. The grids exist even after the throw, so a failed add still changes HasGrids from
// false to true.
TEST(Level, AddingOutsideTheGridThrowsAndStoresNothing) {
    struct Case {
        int row, col;
    };
    for (Case at : {Case{7, 0}, Case{0, 7}, Case{7, 7}, Case{-1, 0}, Case{0, -1}}) {
        SCOPED_TRACE(std::to_string(at.row) + "," + std::to_string(at.col));
        for (MapType map : BothMaps) {
            LevelData level = Level7x7();
            EXPECT_THROW(level.AddMapCell(map, at.row, at.col, Cell(0, 0)), std::out_of_range);
            EXPECT_THROW(level.AddMapCell(map, Cell(at.row, at.col)), std::out_of_range);
            EXPECT_TRUE(level.HasGrids());
            EXPECT_EQ(FilledPositions(level), 0);
        }
    }
}

// Unlike adding, deleting past the end is silently ignored, and it returns before making the
// grids: HasGrids stays false on the empty level. On the full one all 98 cells remain.
TEST(Level, DeletingAtOrBeyondTheSizeChangesNothingAndDoesNotThrow) {
    struct Case {
        int row, col;
    };
    for (Case at : {Case{7, 0}, Case{0, 7}, Case{9, 9}}) {
        SCOPED_TRACE(std::to_string(at.row) + "," + std::to_string(at.col));
        LevelData empty = Level7x7();
        EXPECT_NO_THROW(empty.DeleteMapCell(MapType::White, at.row, at.col));
        EXPECT_FALSE(empty.HasGrids());

        LevelData filled = FilledLevel7x7();
        CellRef before = filled.GetFormationCell(MapType::White, 6, 0);
        EXPECT_NO_THROW(filled.DeleteMapCell(MapType::White, at.row, at.col));
        EXPECT_EQ(filled.GetFormationCell(MapType::White, 6, 0), before);
        EXPECT_EQ(FilledPositions(filled), 2 * 7 * 7);
    }
}

// A delete puts a new None cell in place of the old one and does not alter the old one, since
// other holders may share it. The new cell carries the row and column it stands at.
TEST(Level, DeletingLeavesANewNoneCellWithThePositionsIndices) {
    LevelData level = Level7x7();
    CellRef old = Cell(3, 4, BlockType::Wall);
    level.AddMapCell(MapType::Black, old);
    level.AddMapCell(MapType::White, Cell(3, 4, BlockType::Wall));
    level.DeleteMapCell(MapType::Black, 3, 4);
    CellRef now = level.GetFormationCell(MapType::Black, 3, 4);
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->RowIndex, 3);
    EXPECT_EQ(now->ColIndex, 4);
    EXPECT_EQ(now->BlockId, static_cast<int32_t>(BlockType::None));
    // Whoever still holds the old cell sees it unchanged; the other board is untouched.
    EXPECT_EQ(old->BlockId, static_cast<int32_t>(BlockType::Wall));
    EXPECT_EQ(level.GetFormationCell(MapType::White, 3, 4)->BlockId,
              static_cast<int32_t>(BlockType::Wall));
}

// A delete within the size makes both grids if they are missing, then puts a None cell in the
// named one only. With index 3 the grids are made but nothing is filled.
TEST(Level, DeletingMakesMissingGridsAndFillsOnlyTheNamedOne) {
    LevelData level = Level7x7();
    level.DeleteMapCell(MapType::White, 5, 1);
    EXPECT_TRUE(level.HasGrids());
    EXPECT_EQ(FilledPositions(level), 1);
    ASSERT_NE(level.GetFormationCell(MapType::White, 5, 1), nullptr);
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 5, 1), nullptr);

    LevelData other = Level7x7();
    other.DeleteMapCell(static_cast<MapType>(3), 5, 1);
    EXPECT_TRUE(other.HasGrids());
    EXPECT_EQ(FilledPositions(other), 0);
}

// Callers have to handle both forms of emptiness: a null pointer where nothing was ever stored,
// and a cell of kind None where something was deleted. Testing BlockId without a null check would
// fail on the first.
TEST(Level, ANeverFilledPositionReadsAsNothingButADeletedOneAsANoneCell) {
    LevelData level = Level7x7();
    level.AddMapCell(MapType::Black, Cell(0, 0));
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 2, 2), nullptr);
    level.DeleteMapCell(MapType::Black, 2, 2);
    CellRef cell = level.GetFormationCell(MapType::Black, 2, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->BlockId, static_cast<int32_t>(BlockType::None));
}

TEST(Level, ReadingAnotherIndexOrAtOrBeyondTheSizeGivesNothing) {
    // Every position is filled, so a null result can only come from the index or the position
    // asked for, not from an empty place.
    const LevelData level = FilledLevel7x7();
    struct Case {
        int index, row, col;
    };
    for (Case at : {Case{0, 0, 0}, Case{3, 0, 0}, Case{1, 0, 7}, Case{1, 7, 0}, Case{2, 7, 7}}) {
        SCOPED_TRACE(std::to_string(at.index) + ":" + std::to_string(at.row) + "," +
                     std::to_string(at.col));
        EXPECT_EQ(level.GetFormationCell(static_cast<MapType>(at.index), at.row, at.col), nullptr);
    }
}

TEST(Level, ReadingALevelWhoseGridsWereNeverMadeGivesNothing) {
    const LevelData level = Level7x7();
    EXPECT_EQ(level.GetFormationCell(MapType::Black, 3, 3), nullptr);
    EXPECT_EQ(level.GetFormationCell(MapType::White, 0, 0), nullptr);
}

// A negative row or column throws in adding, deleting and reading alike, although the last two
// tolerate positions past the end. It throws even with an index that names no grid, so the sign
// must be checked before an unknown index is passed over.
TEST(Level, ANegativeRowOrColumnThrowsInEveryOperation) {
    using Operation = std::function<void(LevelData&, int, int)>;
    const Operation operations[] = {
        [](LevelData& l, int r, int c) { l.AddMapCell(MapType::Black, r, c, Cell(0, 0)); },
        [](LevelData& l, int r, int c) { l.AddMapCell(MapType::White, Cell(r, c)); },
        [](LevelData& l, int r, int c) { l.DeleteMapCell(MapType::Black, r, c); },
        [](LevelData& l, int r, int c) { l.DeleteMapCell(static_cast<MapType>(3), r, c); },
        [](LevelData& l, int r, int c) { l.GetFormationCell(MapType::White, r, c); },
        [](LevelData& l, int r, int c) { l.GetFormationCell(static_cast<MapType>(0), r, c); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        // A full level per operation, so that the count of 98 at the end shows that neither failed
        // call removed a cell.
        LevelData level = FilledLevel7x7();
        EXPECT_THROW(operations[i](level, -1, 0), std::out_of_range);
        EXPECT_THROW(operations[i](level, 0, -1), std::out_of_range);
        EXPECT_EQ(FilledPositions(level), 2 * 7 * 7);
    }
}

// A value without an enumerator gives an empty name and does not throw. The values tried lie on
// both sides: 0 for MapType and -1 for MoveDirection are too low, while 9 for BlockType is too
// high.
TEST(Types, NamesAreTheEnumeratorsAndEmptyOutsideThem) {
    EXPECT_EQ(NameOf(BlockType::None), "None");
    EXPECT_EQ(NameOf(BlockType::RightRoad), "RightRoad");
    EXPECT_EQ(NameOf(BlockType::DownRoad), "DownRoad");
    EXPECT_EQ(NameOf(static_cast<BlockType>(9)), "");
    EXPECT_EQ(NameOf(MapType::White), "White");
    EXPECT_EQ(NameOf(static_cast<MapType>(0)), "");
    EXPECT_EQ(NameOf(MoveDirection::Left), "Left");
    EXPECT_EQ(NameOf(static_cast<MoveDirection>(-1)), "");
    EXPECT_EQ(NameOf(GameState::GameOver), "GameOver");
    EXPECT_EQ(NameOf(static_cast<GameState>(4)), "");
    EXPECT_EQ(NameOf(GameModel::Test), "Test");
    EXPECT_EQ(NameOf(static_cast<GameModel>(2)), "");
}

}  // namespace
}  // namespace lockstep
