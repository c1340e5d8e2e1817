// The measures of a level on small boards whose every reachable state can be listed by hand.
#include <gtest/gtest.h>

#include "Shipped.h"
#include "TextLevel.h"
#include "puzzle/LevelMeasures.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

struct Expected {
    const char* what;
    std::vector<std::string> black, white;
    std::optional<int32_t> par;
    uint64_t shortest;
    int32_t states, traps, orderDependent;
    std::vector<BlockType> kinds, idle;
    std::vector<StrayWall> stray;
};

// What each board allows, worked out swipe by swipe:
const Expected Cases[] = {
    // Twin boards keep the pieces together: R D and D R both win; U and L fall off.
    {"two ways round", {"S.", ".E"}, {"S.", ".E"}, 2, 2, 3, 0, 0, {}, {}, {}},
    // R bumps White against its wall while Black moves on: from there every swipe fails. D R
    // still wins in two, so the wall costs the second way but not the par.
    {"a trap", {"S.", ".E"}, {"S#", ".E"}, 2, 1, 3, 1, 0, {BlockType::Wall}, {BlockType::Wall}, {}},
    // Road instead of the gap would win in two swipes; as it is, R drops both pieces.
    {"a gap that matters", {"S_E"}, {"S_E"}, std::nullopt, 0, 1, 1, 0, {BlockType::None}, {}, {}},
    // R wins at once; the pieces never leave the top row, so the corner walls stand where no
    // piece is ever beside them, and neither they nor the gaps change anything.
    {"stray corner walls",
     {"SE_", "___", "__#"},
     {"SE_", "___", "__#"},
     1,
     1,
     1,
     0,
     0,
     {BlockType::None, BlockType::Wall},
     {BlockType::None, BlockType::Wall},
     {{MapType::Black, {2, 2}}, {MapType::White, {2, 2}}}},
    // R: Black steps onto its End in the same frame as White lands on the road that carries it
    // to its own. Black's completion first fails the level, White's first wins it, so the swipe
    // is left out and nothing else wins; plain road there would not win either.
    {"a win that rests on the order",
     {"SE."},
     {"S>E"},
     std::nullopt,
     0,
     1,
     1,
     1,
     {BlockType::RightRoad},
     {BlockType::RightRoad},
     {}},
};

TEST(LevelMeasures, SmallBoardsHaveTheirWorkedOutValues) {
    for (const Expected& c : Cases) {
        SCOPED_TRACE(c.what);
        const LevelMeasures m = MeasureLevel(*MakeLevel(c.black, c.white));
        EXPECT_EQ(m.Par, c.par);
        EXPECT_EQ(m.ShortestSolutions, c.shortest);
        EXPECT_EQ(m.States, c.states);
        EXPECT_EQ(m.Traps, c.traps);
        EXPECT_EQ(m.OrderDependentSwipes, c.orderDependent);
        EXPECT_EQ(m.Kinds, c.kinds);
        EXPECT_EQ(m.IdleKinds, c.idle);
        EXPECT_EQ(m.StrayWalls, c.stray);
    }
}

// The graph's par is the solver's, for every shipped level; each of those levels can be won
// from its start, and is a real puzzle: no painted kind could simply go.
TEST(LevelMeasures, ParIsTheSolversOnTheShippedLevels) {
    for (const LevelRef& level : Catalogue()) {
        SCOPED_TRACE(level->LevelName);
        const LevelMeasures m = MeasureLevel(*level);
        ASSERT_TRUE(m.Par);
        EXPECT_EQ(static_cast<size_t>(*m.Par), Solve(*level)->size());
        EXPECT_GE(m.ShortestSolutions, 1u);
        EXPECT_LT(m.Traps, m.States);
    }
}

TEST(LevelMeasures, ALevelWithoutAStartHasNoPar) {
    const LevelMeasures m = MeasureLevel(*MakeLevel({"..E"}, {"S.E"}));
    EXPECT_FALSE(m.Par);
    EXPECT_EQ(m.States, 0);
    EXPECT_EQ(m.TrapShare(), 0.0);
}

}  // namespace
}  // namespace lockstep::test
