// The move counter: one a swipe the game accepts, however the pieces fare, back to 0 at a
// restart; and the par beside it, the solver's shortest win of the level on the boards.
#include "Play.h"
#include "game/core/UIManager.h"
#include "game/ui/UIGame.h"
#include "platform/widgets/Label.h"
#include "puzzle/Shipped.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;

// A level, the swipes to give on it and the count they must lead to.
struct CountCase {
    const char* what;
    std::vector<std::string> black, white;
    std::vector<D> swipes;  // each given once both pieces rest again
    int count;
};

struct Count : GameFixture, ::testing::WithParamInterface<CountCase> {};

TEST_P(Count, IsOneASwipeForBothPieces) {
    const CountCase& c = GetParam();
    Build(MakeLevel(c.black, c.white));
    // Waiting until both pieces rest keeps the swipes out of the queue, which has a test of its
    // own below.
    for (D swipe : c.swipes) ASSERT_TRUE(PlaySwipe(*this, swipe, 10).Settled);
    EXPECT_EQ(Game().History.Moves(), c.count);
    // The trace is checked beside the history because the two could drift apart: the last "moves"
    // event must carry the same number.
    const auto counted = Events("moves");
    ASSERT_FALSE(counted.empty());
    EXPECT_EQ(counted.back()["count"], c.count);
}

// The count follows swipes, not distance. Two bumps against a wall count 2 though nothing moved,
// and right, left, right counts 3 though the pieces end one cell from their start. Where black
// bumps and white steps, the swipe still counts once.
INSTANTIATE_TEST_SUITE_P(
    Table, Count,
    ::testing::Values(
        CountCase{"steps", {"S...E"}, {"S...E"}, {D::Right, D::Right}, 2},
        CountCase{"a bump of one piece", {"S#.E"}, {"S..E"}, {D::Right}, 1},
        CountCase{"a bump of both", {"S#E"}, {"S#E"}, {D::Right, D::Right}, 2},
        // The carry is part of the swipe that led onto the road.
        CountCase{"a carry", {"S>..E"}, {"S...E"}, {D::Right}, 1},
        CountCase{"a swipe back and forth", {"S..E"}, {"S..E"}, {D::Right, D::Left, D::Right}, 3}),
    [](const auto& row) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a bump of
        // both" becomes "a_bump_of_both".
        std::string name = row.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct Moves : GameFixture {};

TEST_F(Moves, SwipesQueuedWhileMovingCountEachAsTheyAreGiven) {
    Build(MakeLevel({"S...E"}, {"S...E"}));
    // No frame runs between the calls, so the second and third swipes arrive while the first is
    // still to be played out.
    for (int k = 0; k < 3; ++k) Game().HeroMove(D::Right);
    EXPECT_EQ(Game().History.Moves(), 3);
    std::vector<int> counts;
    for (const auto& e : Events("moves")) counts.push_back(e["count"]);
    // The leading 0 comes from the build itself; each swipe then reports at once, before its move
    // is made.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Moves, AFailureAndItsRestartStartTheCountAgain) {
    Build(MakeLevel({"S.", ".E"}, {"S.", ".E"}));
    ASSERT_EQ(PlaySwipe(*this, D::Right, 5).State, GameState::Gaming);
    // The first swipe right took both pieces to column 1, the last one, so the second takes them
    // off the board. That swipe was accepted and counts.
    ASSERT_EQ(PlaySwipe(*this, D::Right, 5).State, GameState::GameOver);
    EXPECT_EQ(Game().History.Moves(), 2);
    // A swipe after the failure is not the player's to give.
    Game().HeroMove(D::Down);
    EXPECT_EQ(Game().History.Moves(), 2);
    // The restart after a failure comes by itself once FollowUpDelay has passed; the extra second
    // leaves room for the curtain and the rebuild.
    Seconds(GameManager::FollowUpDelay + 1);
    ASSERT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_EQ(Game().History.Moves(), 0);
    EXPECT_EQ(Events("moves").back()["count"], 0);
}

TEST_F(Moves, ARestartByThePlayerStartsTheCountAgain) {
    Build(MakeLevel({"S..E"}, {"S..E"}));
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    Map().ResetGame();
    // No frame has run since ResetGame, so the count must be back at 0 by the time that call
    // returns.
    EXPECT_EQ(Game().History.Moves(), 0);
    EXPECT_EQ(Events("moves").back()["count"], 0);
}

TEST_F(Moves, TheWinningSwipeCountsAndNothingAfterIt) {
    Build(MakeLevel({"SE"}, {"SE"}));
    ASSERT_EQ(PlaySwipe(*this, D::Right, 5).State, GameState::GameWin);
    // Left would be a legal step from the goal in column 1, so it is the won state that keeps this
    // swipe from counting.
    Game().HeroMove(D::Left);
    EXPECT_EQ(Game().History.Moves(), 1);
}

TEST_F(Moves, TheLabelShowsTheCountAndThePar) {
    Build(MakeLevel({"S..E"}, {"S..E"}));
    const Label& label = *Managers::Instance()->UIManager->Game->MovesLabel;
    // Par is 3 because the goal is three cells to the right of the start and a swipe moves a piece
    // one cell.
    EXPECT_EQ(label.GetText(), "Moves 0   ·   Par 3");
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    // Par stays at 3 after a step: it belongs to the level as built and is not the number of moves
    // left.
    EXPECT_EQ(label.GetText(), "Moves 1   ·   Par 3");
}

TEST_F(Moves, ALevelWithoutAWinHasNoPar) {
    Build(MakeLevel({"S#E"}, {"S#E"}));
    EXPECT_EQ(Game().Par, std::nullopt);
    // A missing par is written to the trace as JSON null, which compares equal to nullptr, and the
    // label shows a dash for it.
    EXPECT_EQ(Events("moves").back()["par"], nullptr);
    EXPECT_EQ(Managers::Instance()->UIManager->Game->MovesLabel->GetText(), "Moves 0   ·   Par –");
}

struct ShippedPar : GameFixture, ::testing::WithParamInterface<size_t> {};

TEST_P(ShippedPar, IsTheSolversShortestWin) {
    const LevelRef& level = Catalogue().at(GetParam());
    SCOPED_TRACE(level->LevelName);
    // Solved here apart from the game, straight from the level data, so the par shown is held
    // against a separate run of the solver.
    const auto solution = Solve(*level);
    ASSERT_TRUE(solution);
    Build(level, static_cast<int>(GetParam()) + 1);
    EXPECT_EQ(Game().Par, static_cast<int>(solution->size()));
    const auto built = Events("moves");
    ASSERT_FALSE(built.empty());
    // The time and frame fields are copied from the event itself, so they match whatever they are.
    // The rest is compared as a whole object, so an additional or missing field fails the test
    // too.
    EXPECT_EQ(built.back(), (nlohmann::json{{"t", built.back()["t"]},
                                            {"f", built.back()["f"]},
                                            {"ev", "moves"},
                                            {"count", 0},
                                            {"par", solution->size()}}));
}

// The range takes its length from the list of solutions, so a catalogue with fewer levels than
// that makes at() throw instead of passing unnoticed.
INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedPar, ::testing::Range<size_t>(0, std::size(Solutions)));

}  // namespace
}  // namespace lockstep::test
