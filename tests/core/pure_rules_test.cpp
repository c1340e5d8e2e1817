// The pure move rules: a table of cases, and a randomised cross-check against the real game.
#include <map>
#include <random>

#include "Play.h"
#include "puzzle/Rules.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;
using O = SwipeOutcome;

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
    for (const auto& row : c.white) ASSERT_EQ(row.size(), c.black.front().size()) << c.what;
    const Boards boards(*MakeLevel(c.black, c.white));
    const SwipeResult result = ResolveSwipe(boards, *StartState(boards), c.swipe);
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(result.OrderDependent, c.orderDependent);
    if (c.outcome == O::Continue) {
        EXPECT_EQ(result.Rest, c.rest);
    }
}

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

// Small random levels, dense with walls, gaps and roads so that every rule comes up.
struct RandomLevel {
    std::vector<std::string> black, white;
};

RandomLevel MakeRandomLevel(std::mt19937& rng) {
    // Raw draws with a modulo, not a distribution, so every standard library makes the same.
    auto draw = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const size_t rows = 1 + draw(4), cols = 2 + draw(3);
    const std::string kinds = "....##_<>^v<>^v";
    RandomLevel level;
    for (auto* board : {&level.black, &level.white}) {
        std::string cells;
        for (size_t i = 0; i < rows * cols; ++i) cells += kinds[draw(kinds.size())];
        const size_t start = draw(cells.size());
        size_t end = draw(cells.size() - 1);
        end += end >= start;
        cells[start] = 'S';
        cells[end] = 'E';
        for (size_t r = 0; r < rows; ++r) board->push_back(cells.substr(r * cols, cols));
    }
    return level;
}

// A walk of swipes from the start, each one whose result does not depend on the order of two
// completions, until the level is decided or the walk has run long enough. It mostly keeps the
// level going, so that later swipes start from cells a first swipe cannot reach, and it seeks
// out the rare outcomes.
struct Walk {
    RandomLevel level;
    std::vector<std::pair<D, SwipeResult>> swipes;
};

Walk MakeWalk(unsigned seed) {
    std::mt19937 rng(seed);
    Walk walk{MakeRandomLevel(rng), {}};
    const Boards boards(*MakeLevel(walk.level.black, walk.level.white));
    RestState rest = *StartState(boards);
    for (int i = 0; i < 12; ++i) {
        std::vector<std::pair<D, SwipeResult>> rare, going, any;
        for (int d = 0; d < 4; ++d) {
            const SwipeResult result = ResolveSwipe(boards, rest, static_cast<D>(d));
            if (result.OrderDependent) continue;
            any.emplace_back(static_cast<D>(d), result);
            if (result.Outcome == O::Continue) going.push_back(any.back());
            if (result.Outcome == O::Win || result.Outcome == O::Loop) rare.push_back(any.back());
        }
        const auto& choices = !rare.empty() && rng() % 2 == 0    ? rare
                              : !going.empty() && rng() % 4 != 0 ? going
                                                                 : any;
        if (choices.empty()) break;
        walk.swipes.push_back(choices[rng() % choices.size()]);
        if (walk.swipes.back().second.Outcome != O::Continue) break;
        rest = walk.swipes.back().second.Rest;
    }
    return walk;
}

constexpr unsigned Walks = 300;

// The cross-check is only as good as what the walks reach.
TEST(RandomWalks, ReachEveryOutcomeAndSkipOrderDependentSwipes) {
    std::map<O, int> outcomes;
    int orderDependent = 0;
    for (unsigned seed = 0; seed < Walks; ++seed) {
        const Walk walk = MakeWalk(seed);
        for (const auto& [swipe, result] : walk.swipes) ++outcomes[result.Outcome];
        const Boards boards(*MakeLevel(walk.level.black, walk.level.white));
        RestState rest = *StartState(boards);
        for (const auto& [swipe, result] : walk.swipes) {
            for (int d = 0; d < 4; ++d)
                orderDependent += ResolveSwipe(boards, rest, static_cast<D>(d)).OrderDependent;
            rest = result.Rest;
        }
    }
    EXPECT_GE(outcomes[O::Continue], 200);
    EXPECT_GE(outcomes[O::Fail], 200);
    EXPECT_GE(outcomes[O::Win], 10);
    EXPECT_GE(outcomes[O::Loop], 5);
    EXPECT_GE(orderDependent, 5);
}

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
