// The pure rules' random walks played through the real game: the same outcome and the same
// resting cells after every swipe.
#include "Play.h"
#include "puzzle/Walks.h"

namespace lockstep::test {
namespace {

using O = SwipeOutcome;

struct CrossCheck : GameFixture, ::testing::WithParamInterface<unsigned> {};

TEST_P(CrossCheck, PureRulesMatchTheRealGame) {
    const Walk walk = MakeWalk(GetParam());
    const LevelRef level = MakeLevel(walk.level.black, walk.level.white);
    Build(level);
    const int ticks = 2 * level->Row * level->Col + 6;
    for (size_t i = 0; i < walk.swipes.size(); ++i) {
        const auto& [swipe, expected] = walk.swipes[i];
        SCOPED_TRACE("swipe " + std::to_string(i) + " of " +
                     ::testing::PrintToString(walk.level.black) + " / " +
                     ::testing::PrintToString(walk.level.white));
        const Played played = PlaySwipe(*this, swipe, ticks);
        ASSERT_EQ(OutcomeOf(played), expected.Outcome);
        if (expected.Outcome == O::Continue) {
            ASSERT_EQ(played.Rest, expected.Rest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, CrossCheck, ::testing::Range(0u, Walks));

}  // namespace
}  // namespace lockstep::test
