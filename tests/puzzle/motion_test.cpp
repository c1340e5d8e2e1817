// One piece's motion: where each direction leads, which motion that is at every edge, beside a
// wall and onto None, and where each road carries a piece.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Print.h"
#include "puzzle/Motion.h"

namespace lockstep {
namespace {

using D = MoveDirection;
using K = MotionKind;

// Offsets are {row, column}, so Up is {-1, 0} and Right is {0, 1}. A swapped pair would send
// pieces along the wrong axis.
TEST(Motion, EachDirectionIsOneCellWithRowsGrowingDownwards) {
    struct Case {
        D direction;
        GridOffset offset;
    };
    // The last case casts 4, which is none of the four directions above it, and expects a zero
    // offset, so such a value leads nowhere instead of to some neighbour.
    for (const Case& c : {Case{D::Up, {-1, 0}}, Case{D::Left, {0, -1}}, Case{D::Right, {0, 1}},
                          Case{D::Down, {1, 0}}, Case{static_cast<D>(4), {0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(NeighborOffset(c.direction), c.offset);
    }
}

// Two rows and three columns, so that a row mistaken for a column shows.
const std::vector<std::string> Board = {"S#.", "._E"};

// A character's index in `kinds` is its block id: '_' gives 0, '#' gives 1 and 'v' gives 8, so the
// order of the string must follow the enum. Both lookups use at(), which throws outside the board.
// The cases that leave the board therefore also show that MotionFrom tests the bounds before it
// asks for a kind.
BlockType KindAt(GridCell cell) {
    const std::string kinds = "_#.SE<>^v";
    return static_cast<BlockType>(kinds.find(Board.at(cell.Row).at(cell.Col)));
}

// `motion` holds the expected kind together with the target cell. The target is empty when the
// piece leaves the board.
struct MotionCase {
    const char* what;
    GridCell from;
    D direction;
    Motion motion;
};

// GoogleTest finds this overload through the type's namespace and prints the label in place of the
// raw bytes of the struct.
void PrintTo(const MotionCase& c, std::ostream* out) {
    *out << c.what;
}

struct Motions : ::testing::TestWithParam<MotionCase> {};

TEST_P(Motions, KindAndTarget) {
    const MotionCase& c = GetParam();
    // The size {2, 3} is rows then columns and has to match Board, since KindAt reads that grid
    // whatever size is passed here.
    EXPECT_EQ(MotionFrom({2, 3}, c.from, c.direction, KindAt), c.motion) << c.what;
}

// A bump still names the wall's cell as its target, though the piece stays where it is: from {1,
// 1} upwards the neighbour is {0, 1}, which is '#', so the motion is Bump with {0, 1}. None is no
// obstacle at this level and gives an ordinary step.
INSTANTIATE_TEST_SUITE_P(
    Table, Motions,
    ::testing::Values(
        MotionCase{"off the top", {0, 2}, D::Up, {K::Off, std::nullopt}},
        MotionCase{"off the left", {1, 0}, D::Left, {K::Off, std::nullopt}},
        MotionCase{"off the right", {0, 2}, D::Right, {K::Off, std::nullopt}},
        MotionCase{"off the bottom", {1, 1}, D::Down, {K::Off, std::nullopt}},
        MotionCase{"off a corner upwards", {0, 0}, D::Up, {K::Off, std::nullopt}},
        MotionCase{"off a corner to the left", {0, 0}, D::Left, {K::Off, std::nullopt}},
        MotionCase{"off the far corner downwards", {1, 2}, D::Down, {K::Off, std::nullopt}},
        MotionCase{"off the far corner to the right", {1, 2}, D::Right, {K::Off, std::nullopt}},
        MotionCase{"a step down", {0, 0}, D::Down, {K::Step, GridCell{1, 0}}},
        MotionCase{"a step up to the top row", {1, 2}, D::Up, {K::Step, GridCell{0, 2}}},
        MotionCase{"a step onto None", {1, 0}, D::Right, {K::Step, GridCell{1, 1}}},
        MotionCase{"a step onto End", {1, 1}, D::Right, {K::Step, GridCell{1, 2}}},
        MotionCase{"a bump to the right", {0, 0}, D::Right, {K::Bump, GridCell{0, 1}}},
        MotionCase{"a bump to the left", {0, 2}, D::Left, {K::Bump, GridCell{0, 1}}},
        MotionCase{"a bump upwards", {1, 1}, D::Up, {K::Bump, GridCell{0, 1}}}));

TEST(Motion, NoNeighbourIsOffAWallABumpAndEveryOtherKindAStep) {
    EXPECT_EQ(MotionTo(std::nullopt), K::Off);
    // Ids 0 to 8 are the nine block kinds; only Wall among them stops a piece.
    for (int id = 0; id <= 8; ++id) {
        SCOPED_TRACE(id);
        const auto kind = static_cast<BlockType>(id);
        EXPECT_EQ(MotionTo(kind), kind == BlockType::Wall ? K::Bump : K::Step);
    }
}

TEST(Types, OnlyTheFourArrowRoadsAreDirectional) {
    // The range starts one below and ends one above the valid ids, so a range check that is open
    // at one end shows up.
    for (int id = -1; id <= 9; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(IsDirectionalRoad(static_cast<BlockType>(id)), id >= 5 && id <= 8);
    }
}

TEST(Motion, EachArrowRoadCarriesItsOwnWayAndNoOtherKindCarries) {
    using B = BlockType;
    struct Case {
        B road;
        std::optional<D> carry;
    };
    // Besides the four arrows, the plain kinds and the id 9 just past the enum must give no
    // direction at all, not a default one.
    for (const Case& c :
         {Case{B::LeftRoad, D::Left}, Case{B::RightRoad, D::Right}, Case{B::UpRoad, D::Up},
          Case{B::DownRoad, D::Down}, Case{B::None, std::nullopt}, Case{B::Wall, std::nullopt},
          Case{B::Road, std::nullopt}, Case{B::Start, std::nullopt}, Case{B::End, std::nullopt},
          Case{static_cast<B>(9), std::nullopt}}) {
        SCOPED_TRACE(NameOf(c.road));
        EXPECT_EQ(CarryDirection(c.road), c.carry);
    }
}

}  // namespace
}  // namespace lockstep
