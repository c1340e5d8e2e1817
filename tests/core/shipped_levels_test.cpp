// Every shipped level is won by its solution in the real game, and that solution is a shortest
// one that never leans on the order of two completions in one frame.
#include <cctype>
#include <set>

#include "Play.h"
#include "puzzle/CatalogueFile.h"
#include "puzzle/Rules.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

struct Shipped {
    const char* name;
    const char* solution;
};

// In catalogue order; kept out of the records so that players cannot read them.
constexpr Shipped Solutions[] = {
    {"First Steps", "U U R"},
    {"Bump", "R U R"},
    {"Parting Ways", "U R U R"},
    {"Stepping Stones", "R U U R"},
    {"Brink", "R U R D D L L"},
    {"Drift", "R U L U U L"},
    {"Conveyor", "D D R U U L L"},
    {"Updraft", "R R U U U L D L"},
    {"Waterfall", "R U R D D U R U"},
    {"Roundabout", "D U U D R R R D"},
    {"Crosscurrent", "R U U U L U R U R"},
    {"Far Shore", "U U R R D D D R R D"},
    {"Crosswinds", "U U R R D D R D D D L"},
    {"Weathervane", "U U L R D U U R L D L"},
    {"Lockstep", "D D R D R L L D R R D D"},
};

const std::vector<LevelRef>& Catalogue() {
    static const std::vector<LevelRef> levels =
        ReadCatalogue(LOCKSTEP_ASSET_DIR "/levels/catalogue.json");
    return levels;
}

int Count(const Boards& boards, MapType map, BlockType kind) {
    int count = 0;
    for (int r = 0; r < boards.Rows(); ++r)
        for (int c = 0; c < boards.Cols(); ++c) count += boards.At(map, {r, c}) == kind;
    return count;
}

TEST(ShippedLevels, AreNamedPublishedAndShapedForTheBoards) {
    ASSERT_EQ(Catalogue().size(), std::size(Solutions));
    std::set<std::string> names;
    for (size_t i = 0; i < Catalogue().size(); ++i) {
        const LevelData& level = *Catalogue()[i];
        SCOPED_TRACE(level.LevelName);
        EXPECT_EQ(level.LevelName, Solutions[i].name);
        EXPECT_TRUE(names.insert(level.LevelName).second) << "named twice";
        for (char letter : level.LevelName)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(letter)) || letter == ' ');
        EXPECT_TRUE(level.Public && level.Checked && level.Runnable);
        EXPECT_GE(std::min(level.Row, level.Col), 3);
        EXPECT_LE(std::max(level.Row, level.Col), MapManager::MaxSize);
        const Boards boards(level);
        for (MapType map : {MapType::Black, MapType::White}) {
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
        const auto shortest = Solve(level);
        ASSERT_TRUE(shortest);
        EXPECT_EQ(shortest->size(), swipes.size()) << FormatSwipes(*shortest);
        const Boards boards(level);
        RestState rest = *StartState(boards);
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

struct ShippedLevel : GameFixture, ::testing::WithParamInterface<size_t> {};

TEST_P(ShippedLevel, IsWonInTheRealGameByItsSolution) {
    const LevelRef& level = Catalogue().at(GetParam());
    SCOPED_TRACE(level->LevelName);
    const std::vector<MoveDirection> swipes = ParseSwipes(Solutions[GetParam()].solution);
    const Boards boards(*level);
    RestState rest = *StartState(boards);
    Build(level);
    const int ticks = 2 * level->Row * level->Col + 6;
    for (size_t k = 0; k < swipes.size(); ++k) {
        const SwipeResult expected = ResolveSwipe(boards, rest, swipes[k]);
        const Played played = PlaySwipe(*this, swipes[k], ticks);
        ASSERT_EQ(OutcomeOf(played), expected.Outcome) << "swipe " << k;
        if (expected.Outcome == SwipeOutcome::Continue) {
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
