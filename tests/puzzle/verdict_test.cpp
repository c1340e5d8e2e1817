// The result check as a table: every cell the checking piece can be on, against every state of
// the other piece, one that takes no part included.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Print.h"
#include "puzzle/Verdict.h"

namespace lockstep {
namespace {

using B = BlockType;
using Cell = std::optional<BlockType>;  // none: off the board
constexpr Cell Off = std::nullopt;

bool Any(Cell) {
    return true;
}
bool Failing(Cell cell) {
    return !cell || *cell == B::None;
}
bool Standing(Cell cell) {
    return !Failing(cell);
}
bool Elsewhere(Cell cell) {
    return Standing(cell) && *cell != B::End;
}
bool NotEnd(Cell cell) {
    return cell != B::End;
}

// Off the board and every kind, as far as `keep` lets them through.
std::vector<Cell> Cells(bool (*keep)(Cell)) {
    std::vector<Cell> cells;
    for (int id = -1; id <= 8; ++id) {
        const Cell cell = id < 0 ? Off : Cell(static_cast<B>(id));
        if (keep(cell)) cells.push_back(cell);
    }
    return cells;
}

std::vector<OtherPiece> RestingOn(bool (*keep)(Cell)) {
    std::vector<OtherPiece> others;
    for (Cell cell : Cells(keep)) others.push_back(OtherPiece::RestingOn(cell));
    return others;
}

std::vector<OtherPiece> AnyOther() {
    std::vector<OtherPiece> others = RestingOn(Any);
    others.push_back(OtherPiece::Absent());
    others.push_back(OtherPiece::Moving());
    return others;
}

struct Row {
    const char* what;
    std::vector<Cell> self;
    std::vector<OtherPiece> other;
    Verdict verdict;
};

const std::vector<Row> Table = {
    {"off the board or on None fails, whatever the other", Cells(Failing), AnyOther(),
     Verdict::SelfFails},
    {"an absent or hidden other takes no part",
     Cells(Standing),
     {OtherPiece::Absent()},
     Verdict::GoOn},
    {"a moving other leaves it to its own check",
     Cells(Standing),
     {OtherPiece::Moving()},
     Verdict::GoOn},
    {"both on End win", {B::End}, {OtherPiece::RestingOn(B::End)}, Verdict::Win},
    {"on End beside the other resting elsewhere or off its board fails",
     {B::End},
     RestingOn(NotEnd),
     Verdict::SelfFails},
    {"elsewhere beside the other resting on End fails the other",
     Cells(Elsewhere),
     {OtherPiece::RestingOn(B::End)},
     Verdict::OtherFails},
    {"elsewhere beside the other resting elsewhere goes on", Cells(Elsewhere), RestingOn(NotEnd),
     Verdict::GoOn},
};

TEST(Verdict, EveryRowOfTheTable) {
    for (const Row& row : Table) {
        SCOPED_TRACE(row.what);
        for (Cell self : row.self)
            for (const OtherPiece& other : row.other)
                EXPECT_EQ(CheckResult(self, other), row.verdict)
                    << ::testing::PrintToString(self) << " beside "
                    << ::testing::PrintToString(other);
    }
}

// No pair is left out of the table, and none is decided by two rows.
TEST(Verdict, TheTableNamesEveryPairOnce) {
    for (Cell self : Cells(Any))
        for (const OtherPiece& other : AnyOther()) {
            int rows = 0;
            for (const Row& row : Table)
                for (Cell s : row.self)
                    for (const OtherPiece& o : row.other) rows += s == self && o == other;
            EXPECT_EQ(rows, 1) << ::testing::PrintToString(self) << " beside "
                               << ::testing::PrintToString(other);
        }
}

}  // namespace
}  // namespace lockstep
