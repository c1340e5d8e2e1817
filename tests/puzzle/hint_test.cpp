// The rating of a won attempt, and hints: the first swipe of a shortest solution from where the
// pieces rest.
#include <gtest/gtest.h>

#include "Shipped.h"
#include "TextLevel.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"
#include "puzzle/Stars.h"

namespace lockstep::test {
namespace {

TEST(Stars, ParAndHalfAgainAreTheEdges) {
    struct Case {
        int moves, par;
        bool hinted;
        int stars;
    };
    const Case cases[] = {
        {3, 4, false, 3}, {4, 4, false, 3}, {5, 4, false, 2}, {6, 4, false, 2},
        {7, 4, false, 1}, {1, 1, false, 3}, {2, 1, false, 2}, {3, 1, false, 1},
        {8, 5, false, 2}, {9, 5, false, 1}, {4, 4, true, 1},  {30, 4, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StarsFor(c.moves, c.par, c.hinted), c.stars)
            << c.moves << " moves against par " << c.par << (c.hinted ? ", hinted" : "");
}

// A player who only ever follows the hint wins every shipped level in exactly par moves.
TEST(Hints, FollowedAloneWinEveryShippedLevelInPar) {
    for (const LevelRef& level : Catalogue()) {
        SCOPED_TRACE(level->LevelName);
        const Boards boards(*level);
        const size_t par = Solve(*level)->size();
        RestState rest = *StartState(boards);
        for (size_t moves = 1; moves <= par; ++moves) {
            const auto hint = Solve(boards, rest);
            ASSERT_TRUE(hint && !hint->empty());
            EXPECT_EQ(hint->size(), par - moves + 1);
            const SwipeResult result = ResolveSwipe(boards, rest, hint->front());
            if (moves == par) {
                EXPECT_EQ(result.Outcome, SwipeOutcome::Win);
                break;
            }
            ASSERT_EQ(result.Outcome, SwipeOutcome::Continue);
            rest = result.Rest;
        }
    }
}

TEST(Hints, NoneWhereNoWinCanBeReached) {
    // The wall keeps the Black piece from its goal for good.
    const LevelRef level = MakeLevel({"S#E"}, {"S.E"});
    const Boards boards(*level);
    const RestState start = *StartState(boards);
    EXPECT_FALSE(Solve(boards, start));
    const SwipeResult moved = ResolveSwipe(boards, start, MoveDirection::Right);
    ASSERT_EQ(moved.Outcome, SwipeOutcome::Continue);
    EXPECT_FALSE(Solve(boards, moved.Rest));
}

}  // namespace
}  // namespace lockstep::test
