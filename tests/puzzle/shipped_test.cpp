// Every shipped level is well formed, and its solution is a shortest one that never leans on the
// order of two completions in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "Print.h"
#include "Shipped.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

// Each comparison adds 0 or 1, so the result is the number of cells of that kind on one board.
int Count(const Boards& boards, MapType map, BlockType kind) {
    int count = 0;
    for (int r = 0; r < boards.Rows(); ++r)
        for (int c = 0; c < boards.Cols(); ++c) count += boards.At(map, {r, c}) == kind;
    return count;
}

TEST(ShippedLevels, AreNamedPublishedAndShapedForTheBoards) {
    // Solutions covers the first levels of the catalogue in the same order, and the catalogue may
    // be longer. The check is fatal because the tests pair the two by index.
    ASSERT_GE(Catalogue().size(), std::size(Solutions));
    std::set<std::string> names;
    for (size_t i = 0; i < Catalogue().size(); ++i) {
        const LevelData& level = *Catalogue()[i];
        SCOPED_TRACE(level.LevelName);
        if (i < std::size(Solutions)) {
            EXPECT_EQ(level.LevelName, Solutions[i].name);
        }
        // insert() reports false when the name is already in the set, which is how a repeated name
        // is caught.
        EXPECT_TRUE(names.insert(level.LevelName).second) << "named twice";
        for (char letter : level.LevelName)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(letter)) || letter == ' ');
        EXPECT_TRUE(level.Public && level.Checked && level.Runnable);
        EXPECT_GE(std::min(level.Row, level.Col), 3);
        EXPECT_LE(std::max(level.Row, level.Col), LargestBoard);
        const Boards boards(level);
        for (MapType map : BothMaps) {
            // Exactly one Start gives each piece a single place to begin, and exactly one End a
            // single goal.
            EXPECT_EQ(Count(boards, map, BlockType::Start), 1);
            EXPECT_EQ(Count(boards, map, BlockType::End), 1);
        }
    }
}

TEST(ShippedLevels, TheirSolutionsAreShortestAndSafeInEitherOrder) {
    for (size_t i = 0; i < std::size(Solutions); ++i) {
        const LevelData& level = *Catalogue().at(i);
        SCOPED_TRACE(level.LevelName);
        const std::vector<MoveDirection> swipes = ParseSwipes(Solutions[i].solution);
        // The solver works from the level alone and does not see the stored solution, so it gives
        // an independent measure of the shortest length.
        const auto shortest = Solve(level);
        ASSERT_TRUE(shortest);
        // Only the lengths are compared, because a level can have several shortest solutions and
        // the stored one need not be the one the solver finds.
        EXPECT_EQ(shortest->size(), swipes.size()) << FormatSwipes(*shortest);
        const Boards boards(level);
        RestState rest = *StartState(boards);
        // The stored swipes are replayed through the rules: each but the last must continue and
        // the last must win, so of three swipes 0 and 1 give Continue and 2 gives Win. A wrong
        // outcome ends the test, since later swipes would start from a meaningless position.
        for (size_t k = 0; k < swipes.size(); ++k) {
            const SwipeResult result = ResolveSwipe(boards, rest, swipes[k]);
            EXPECT_FALSE(result.OrderDependent) << "swipe " << k;
            ASSERT_EQ(result.Outcome,
                      k + 1 < swipes.size() ? SwipeOutcome::Continue : SwipeOutcome::Win)
                << "swipe " << k;
            rest = result.Rest;
        }
    }
}

}  // namespace
}  // namespace lockstep::test
