// Every shipped level is won by its solution in the real game, swipe by swipe as the pure rules
// say.
#include "Play.h"
#include "puzzle/Shipped.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

// The same limit on both sides means a board that fits the game's map also fits the pure rules.
static_assert(MapManager::MaxSize == LargestBoard);

struct ShippedLevel : GameFixture, ::testing::WithParamInterface<size_t> {};

TEST_P(ShippedLevel, IsWonInTheRealGameByItsSolution) {
    const LevelRef& level = Catalogue().at(GetParam());
    SCOPED_TRACE(level->LevelName);
    // One parameter picks both the level and its solution, so the catalogue and Solutions must
    // keep the same order.
    const std::vector<MoveDirection> swipes = ParseSwipes(Solutions[GetParam()].solution);
    const Boards boards(*level);
    RestState rest = *StartState(boards);
    Build(level);
    // The allowance grows with the board: a level of 4 rows and 5 columns gets 46 ticks.
    const int ticks = 2 * level->Row * level->Col + 6;
    for (size_t k = 0; k < swipes.size(); ++k) {
        const SwipeResult expected = ResolveSwipe(boards, rest, swipes[k]);
        const Played played = PlaySwipe(*this, swipes[k], ticks);
        ASSERT_EQ(OutcomeOf(played), expected.Outcome) << "swipe " << k;
        if (expected.Outcome == SwipeOutcome::Continue) {
            // Resting cells are compared only while play goes on; a deciding swipe is judged by
            // its outcome alone.
            ASSERT_EQ(played.Rest, expected.Rest) << "swipe " << k;
        }
        rest = expected.Rest;
    }
    EXPECT_EQ(Game().GameState, GameState::GameWin);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevel,
                         ::testing::Range<size_t>(0, std::size(Solutions)));

}  // namespace
}  // namespace lockstep::test
