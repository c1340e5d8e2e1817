// Patient moves: with the setting on, swipes given faster than the pieces move play out exactly
// as the same swipes given one by one; with it off, a carried piece falls behind the other.
#include "Play.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;
using Cells = std::pair<GridCell, GridCell>;  // black, white

struct End {
    GameState State;
    Cells Rest;
    int Moves;
    bool operator==(const End&) const = default;
};

void PrintTo(const End& end, std::ostream* out) {
    *out << static_cast<int>(end.State) << " black " << end.Rest.first.Row << ","
         << end.Rest.first.Col << " white " << end.Rest.second.Row << "," << end.Rest.second.Col
         << " moves " << end.Moves;
}

struct RoadCase {
    const char* what;
    std::vector<std::string> black, white;
    std::vector<D> swipes;
    End end;  // as the swipes end given one by one
};

struct PatientMoves : GameFixture, ::testing::WithParamInterface<RoadCase> {
    Hero& Black() { return *Map().BlackHero; }
    Hero& White() { return *Map().WhiteHero; }
    End Now() {
        return {Game().GameState, {CellOf(Black()), CellOf(White())}, Game().History.Moves()};
    }
    bool Resting() {
        return !Black().IsMoving() && !White().IsMoving() && Black()._moveQueue.empty() &&
               White()._moveQueue.empty();
    }
    // Every swipe in the same frame, then frames until the pieces rest or the level is decided.
    End Quick(const RoadCase& c) {
        Build(MakeLevel(c.black, c.white));
        for (D swipe : c.swipes) Game().HeroMove(swipe);
        for (int frame = 0; frame < 13 * 10 * static_cast<int>(c.swipes.size()); ++frame) {
            Frames(1);
            if (Game().GameState != GameState::Gaming || Resting()) break;
        }
        return Now();
    }
    End Slow(const RoadCase& c) {
        Build(MakeLevel(c.black, c.white));
        for (D swipe : c.swipes)
            if (PlaySwipe(*this, swipe, 10).State != GameState::Gaming) break;
        return Now();
    }
};

// Each pace on a scene of its own: a decided level's follow-up would reach into the next run.
TEST_P(PatientMoves, SlowlyTheSwipesEndAsDrawn) {
    EXPECT_EQ(Slow(GetParam()), GetParam().end);
}

TEST_P(PatientMoves, QuicklyTheyEndTheSameWhenPatient) {
    Managers::Instance()->PlayerData->SetPatientMoves(true);
    EXPECT_EQ(Quick(GetParam()), GetParam().end);
}

constexpr auto Win = GameState::GameWin, Over = GameState::GameOver, On = GameState::Gaming;
INSTANTIATE_TEST_SUITE_P(
    Roads, PatientMoves,
    ::testing::Values(
        // The black piece is carried two cells on; the white one would reach its goal alone.
        RoadCase{"a long carry then both goals",
                 {"S>>.E"},
                 {"S.E.."},
                 {D::Right, D::Right},
                 {Win, {{0, 4}, {0, 2}}, 2}},
        RoadCase{"a carry then steps",
                 {"S>>..E"},
                 {"S....E"},
                 {D::Right, D::Right},
                 {On, {{0, 4}, {0, 2}}, 2}},
        RoadCase{"a bump after a carry",
                 {"S>.#E"},
                 {"S...E"},
                 {D::Right, D::Right, D::Right},
                 {On, {{0, 2}, {0, 3}}, 3}},
        RoadCase{"carried down onto the goal alone",
                 {"S", "v", ".", "E"},
                 {"S", ".", ".", "E"},
                 {D::Down, D::Down},
                 {Over, {{3, 0}, {2, 0}}, 2}}),
    [](const auto& row) {
        std::string name = row.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(PatientMoves, OffTheCarriedPieceFallsBehindAsBefore) {
    const RoadCase c{"", {"S>>.E"}, {"S.E.."}, {D::Right, D::Right}, {}};
    ASSERT_FALSE(Managers::Instance()->PlayerData->GetPatientMoves());
    // The white piece rests on its goal while the black one is still carried: a failure.
    EXPECT_EQ(Quick(c), (End{Over, {{0, 3}, {0, 2}}, 2}));
}

TEST_F(PatientMoves, AnUndoAfterTheQuickSeriesTakesBackItsLastSwipe) {
    Managers::Instance()->PlayerData->SetPatientMoves(true);
    const End end = Quick({"", {"S>>..E"}, {"S....E"}, {D::Right, D::Right}, {}});
    ASSERT_EQ(end.Rest, (Cells{{0, 4}, {0, 2}}));
    ASSERT_TRUE(Game().Undo());
    Seconds(Hero::UndoTime + 0.1);
    EXPECT_EQ(Now(), (End{On, {{0, 3}, {0, 1}}, 1}));
}

}  // namespace
}  // namespace lockstep::test
