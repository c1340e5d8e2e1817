// The pure move rules: a table of swipes from the start, and random walks that reach every
// outcome (the real game plays the same walks in the core tests).
#include <gtest/gtest.h>

#include <map>

#include "Print.h"
#include "TextLevel.h"
#include "Walks.h"
#include "puzzle/Rules.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;
using O = SwipeOutcome;

// The boards are drawn as rows of text, and `rest` lists Black's cell first, then White's.
struct PureCase {
    const char* what;
    std::vector<std::string> black, white;
    D swipe;
    O outcome;
    RestState rest = {};  // compared for Continue only
    bool orderDependent = false;
};

struct PureRules : ::testing::TestWithParam<PureCase> {};

TEST_P(PureRules, OneSwipeFromStart) {
    const PureCase& c = GetParam();
    // Both drawings must be equally wide. The fatal assertion stops a mistyped case before a level
    // is built from it.
    for (const auto& row : c.white) ASSERT_EQ(row.size(), c.black.front().size()) << c.what;
    const Boards boards(*MakeLevel(c.black, c.white));
    // StartState is dereferenced unchecked, so each drawing in the table needs an S on both
    // boards.
    const SwipeResult result = ResolveSwipe(boards, *StartState(boards), c.swipe);
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(result.OrderDependent, c.orderDependent);
    // The other outcomes leave `rest` at its default in the table, so comparing it there would
    // test nothing.
    if (c.outcome == O::Continue) {
        EXPECT_EQ(result.Rest, c.rest);
    }
}

// A swipe moves both pieces one cell, then roads carry each on by itself. In "a carry turns with
// each road", Black steps right to {0, 1}, where '>' takes it to {0, 2}, 'v' to {1, 2} and {2, 2},
// and '<' to {2, 1} and {2, 0}, plain floor where it rests. White has stopped at {0, 1} long
// before. In "facing roads", '>' and '<' pass the piece between columns 1 and 2 without end, which
// is Loop, unless the other piece rests alone on End, which makes it Fail.
INSTANTIATE_TEST_SUITE_P(
    Table, PureRules,
    ::testing::Values(
        PureCase{"a plain step", {"S.E"}, {"S.E"}, D::Right, O::Continue, {{0, 1}, {0, 1}}},
        PureCase{"a bump keeps its cell while the other steps",
                 {"S#."},
                 {"S.."},
                 D::Right,
                 O::Continue,
                 {{0, 0}, {0, 1}}},
        PureCase{"off the board fails", {"S."}, {".S"}, D::Right, O::Fail},
        PureCase{"onto None fails", {"S_"}, {"S."}, D::Right, O::Fail},
        PureCase{"both onto End together win", {"SE"}, {"SE"}, D::Right, O::Win},
        PureCase{"onto End alone fails", {"SE."}, {"S.E"}, D::Right, O::Fail},
        PureCase{"a bump ends beside a piece arriving on End and fails it",
                 {"S#"},
                 {"SE"},
                 D::Right,
                 O::Fail},
        PureCase{"a carry into a wall rests on the last road",
                 {"S>>#"},
                 {"S..."},
                 D::Right,
                 O::Continue,
                 {{0, 2}, {0, 1}}},
        PureCase{"a carry turns with each road and ends on plain floor",
                 {"S>v", "..v", ".<<"},
                 {"S..", "...", "..."},
                 D::Right,
                 O::Continue,
                 {{2, 0}, {0, 1}}},
        PureCase{"an up and a down road facing each other carry for ever",
                 {"S>v", "..^"},
                 {"S..", "..."},
                 D::Right,
                 O::Loop},
        PureCase{"a carry off the board fails", {"<S"}, {".S"}, D::Left, O::Fail},
        PureCase{"a carry onto None fails", {"S>_"}, {"S.."}, D::Right, O::Fail},
        PureCase{"facing roads carry for ever", {"S><"}, {"S.."}, D::Right, O::Loop},
        PureCase{
            "a carry for ever fails the other resting on End", {"S><"}, {"SE."}, D::Right, O::Fail},
        PureCase{"carries of equal length onto both Ends win", {"S>E"}, {"S>E"}, D::Right, O::Win},
        // Black rests on End after one motion while White is carried one more: whether White's
        // first check sees Black still moving is up to the order of the two completions.
        PureCase{"a carry onto End one motion after the other arrived",
                 {"SE."},
                 {"S>E"},
                 D::Right,
                 O::Fail,
                 {},
                 true},
        PureCase{"a carry onto End two motions after the other arrived fails in any order",
                 {"SE.."},
                 {"S>>E"},
                 D::Right,
                 O::Fail}));

// The cross-check is only as good as what the walks reach.
TEST(RandomWalks, ReachEveryOutcomeAndSkipOrderDependentSwipes) {
    std::map<O, int> outcomes;
    int orderDependent = 0;
    // The seed is the walk's number, so a failing walk can be made again from its index.
    for (unsigned seed = 0; seed < Walks; ++seed) {
        const Walk walk = MakeWalk(seed);
        for (const auto& [swipe, result] : walk.swipes) ++outcomes[result.Outcome];
        // The boards are rebuilt from the walk's own drawing, so that each position it passed
        // through can be visited again.
        const Boards boards(*MakeLevel(walk.level.black, walk.level.white));
        RestState rest = *StartState(boards);
        for (const auto& [swipe, result] : walk.swipes) {
            // At each position all four directions are tried, not just the one the walk took, and
            // each order-dependent result adds one. This shows that the walks come past such
            // swipes often enough for leaving them out to matter.
            for (int d = 0; d < 4; ++d)
                orderDependent += ResolveSwipe(boards, rest, static_cast<D>(d)).OrderDependent;
            // The recorded result moves the state on, so the next round probes the position from
            // which the walk made its next swipe.
            rest = result.Rest;
        }
    }
    // These are lower bounds, not exact counts, so a change to the walk generator fails here only
    // if it makes an outcome rare. An outcome that was not reached reads as 0 from the map and
    // fails as well.
    EXPECT_GE(outcomes[O::Continue], 200);
    EXPECT_GE(outcomes[O::Fail], 200);
    EXPECT_GE(outcomes[O::Win], 10);
    EXPECT_GE(outcomes[O::Loop], 5);
    EXPECT_GE(orderDependent, 5);
}

}  // namespace
}  // namespace lockstep::test
