// Taking a swipe back: both pieces glide to the cells they rested on before it, the count goes
// down, and nothing of the designed flow (moves, states, the curtain) is heard of it.
#include "Play.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;
using Cells = std::pair<GridCell, GridCell>;  // black, white

// Each string is a row of a piece's board: S is where it starts, E its goal, # blocks it and >
// carries it on to the right.
struct UndoCase {
    const char* what;
    std::vector<std::string> black, white;
    std::vector<D> swipes;
    Cells before;  // where the pieces rested before the last swipe
};

struct Undo : GameFixture {
    Hero& Black() { return *Map().BlackHero; }
    Hero& White() { return *Map().WhiteHero; }
    Cells Resting() { return {CellOf(Black()), CellOf(White())}; }
    // Waits a tenth of a second longer than the glide, so that both pieces have arrived.
    void Settle() { Seconds(Hero::UndoTime + 0.1); }
    // Every designed-flow line since the mark.
    size_t FlowLines() {
        // The "undo" and "moves" events are left out, since taking a swipe back does send those;
        // the total must stay the same across an undo.
        size_t n = 0;
        for (const char* ev : {"move", "moved", "state", "curtain", "hero", "sound", "map"})
            n += Events(ev).size();
        return n;
    }
};

struct UndoTable : Undo, ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTable, PutsBothPiecesBackWhereTheyRested) {
    const UndoCase& c = GetParam();
    Build(MakeLevel(c.black, c.white));
    // A swipe that decided the level would make the undo refuse, so each one must leave the game
    // in play.
    for (D swipe : c.swipes) ASSERT_EQ(PlaySwipe(*this, swipe, 10).State, GameState::Gaming);
    const size_t flow = FlowLines();
    ASSERT_TRUE(Game().Undo());
    // The cells are put back at once, while the pieces are still gliding towards them.
    EXPECT_EQ(Resting(), c.before);
    EXPECT_TRUE(Black().IsMoving());
    Settle();
    EXPECT_FALSE(Black().IsMoving());
    EXPECT_FALSE(White().IsMoving());
    // The pictures arrive on the cells, not just the bookkeeping.
    for (Hero* hero : {&Black(), &White()})
        EXPECT_EQ(hero->Owner().WorldPosition(), hero->CurBlock->Owner().WorldPosition());
    // After two swipes and one undo the count is 1.
    EXPECT_EQ(Game().History.Moves(), static_cast<int>(c.swipes.size()) - 1);
    EXPECT_EQ(FlowLines(), flow);
    const auto undone = Events("undo");
    ASSERT_EQ(undone.size(), 1u);
    EXPECT_EQ(undone[0]["black"], (nlohmann::json{c.before.first.Row, c.before.first.Col}));
    EXPECT_EQ(undone[0]["white"], (nlohmann::json{c.before.second.Row, c.before.second.Col}));
    EXPECT_EQ(undone[0]["count"], c.swipes.size() - 1);
    EXPECT_EQ(Events("moves").back()["count"], c.swipes.size() - 1);
}

// A carry counts as part of its swipe: in "a carry after a step" black rests on column 1, then
// passes over the arrow on column 2, and the undo returns it to column 1, not to the arrow.
INSTANTIATE_TEST_SUITE_P(
    Table, UndoTable,
    ::testing::Values(
        UndoCase{"a step", {"S...E"}, {"S...E"}, {D::Right}, {{0, 0}, {0, 0}}},
        UndoCase{"a carry", {"S>..E"}, {"S...E"}, {D::Right}, {{0, 0}, {0, 0}}},
        UndoCase{"a bump", {"S#.E"}, {"S..E"}, {D::Right}, {{0, 0}, {0, 0}}},
        UndoCase{"the last of two", {"S...E"}, {"S...E"}, {D::Right, D::Right}, {{0, 1}, {0, 1}}},
        UndoCase{"a carry after a step",
                 {"S.>..E"},
                 {"S....E"},
                 {D::Right, D::Right},
                 {{0, 1}, {0, 1}}}),
    [](const auto& row) {
        // Test names may not hold spaces, so "a step" becomes "a_step".
        std::string name = row.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(Undo, NothingToUndoChangesNothing) {
    Build(MakeLevel({"S..E"}, {"S..E"}));
    const Cells start = Resting();
    EXPECT_FALSE(Game().Undo());
    EXPECT_FALSE(Black().IsMoving());
    EXPECT_EQ(Resting(), start);
    EXPECT_TRUE(Events("undo").empty());
    // The one event comes from building the level; a refused undo must not send another.
    EXPECT_EQ(Events("moves").size(), 1u);
}

TEST_F(Undo, EverySwipeTakenBackLeavesNothingMore) {
    Build(MakeLevel({"S...E"}, {"S...E"}));
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(Game().Undo());
        Settle();
    }
    EXPECT_FALSE(Game().Undo());
    EXPECT_EQ(Resting(), (Cells{{0, 0}, {0, 0}}));
}

TEST_F(Undo, WaitsForBothPiecesToRest) {
    Build(MakeLevel({"S>..E"}, {"S...E"}));
    // Black is carried on by the arrow and so moves for two lengths of MoveTime, white for one.
    // That leaves a time when only one of them rests.
    Game().HeroMove(D::Right);
    Frames(2);
    EXPECT_FALSE(Game().Undo()) << "both moving";
    // The white piece has come to rest; the black one is carried on.
    Seconds(Hero::MoveTime);
    ASSERT_FALSE(White().IsMoving());
    ASSERT_TRUE(Black().IsMoving());
    EXPECT_FALSE(Game().Undo()) << "one still moving";
    Seconds(Hero::MoveTime);
    // The step and the carry together count as one move.
    EXPECT_EQ(Game().History.Moves(), 1);
    ASSERT_TRUE(Game().Undo());
    EXPECT_FALSE(Game().Undo()) << "the undo itself still moving";
    Settle();
    EXPECT_EQ(Game().History.Moves(), 0);
}

TEST_F(Undo, NotWithASwipeStillQueued) {
    Build(MakeLevel({"S...E"}, {"S...E"}));
    // A finished swipe gives the history something to take back, so an empty history cannot be the
    // reason for the refusal below.
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    Game().HeroMove(D::Right);
    Game().HeroMove(D::Right);
    Frames(2);
    EXPECT_FALSE(Game().Undo());
}

TEST_F(Undo, ASwipeAfterItPlaysFromTheCellsItRestored) {
    Build(MakeLevel({"S...E"}, {"S.#.E"}));
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);  // white bumps
    // Black went from 0 to 1 to 2; white reached 1 and was stopped by the block on column 2.
    ASSERT_EQ(Resting(), (Cells{{0, 2}, {0, 1}}));
    ASSERT_TRUE(Game().Undo());
    // Given during the glide back: it waits for the pieces to arrive.
    const Played played = PlaySwipe(*this, D::Right, 5);
    ASSERT_TRUE(played.Settled);
    EXPECT_EQ(Resting(), (Cells{{0, 2}, {0, 1}}));
    // Two swipes, less the one taken back, plus the new one.
    EXPECT_EQ(Game().History.Moves(), 2);
    // And is taken back in turn to the same cells.
    ASSERT_TRUE(Game().Undo());
    EXPECT_EQ(Resting(), (Cells{{0, 1}, {0, 1}}));
}

TEST_F(Undo, NotOnceTheLevelIsDecided) {
    Build(MakeLevel({"S.E"}, {"S.E"}));
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    // The goals are on column 2, so the second step wins the level and closes it to undo.
    ASSERT_EQ(PlaySwipe(*this, D::Right, 5).State, GameState::GameWin);
    EXPECT_FALSE(Game().Undo());
    EXPECT_EQ(Resting(), (Cells{{0, 2}, {0, 2}}));
}

TEST_F(Undo, ARestartLeavesNothingToUndo) {
    Build(MakeLevel({"S...E"}, {"S...E"}));
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    // The swipe above is in the history until the reset, which must drop it.
    Map().ResetGame();
    EXPECT_FALSE(Game().Undo());
}

TEST_F(Undo, ANewLevelLeavesNothingToUndo) {
    Build(MakeLevel({"S...E"}, {"S...E"}));
    ASSERT_TRUE(PlaySwipe(*this, D::Right, 5).Settled);
    Build(MakeLevel({"S..E"}, {"S..E"}), 2);
    EXPECT_FALSE(Game().Undo());
    // The history starts again with the new level, or an undo could send the pieces to cells of
    // the old board.
    EXPECT_EQ(Game().History.Moves(), 0);
}

}  // namespace
}  // namespace lockstep::test
