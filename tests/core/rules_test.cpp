#include <cmath>

#include "Fixture.h"
#include "platform/widgets/Image.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;

struct RulesCase {
    const char* what;
    std::vector<std::string> black, white;
    std::vector<D> swipes;  // given at once, before the first frame of play
    GameState outcome;
    double at;  // seconds from the first motion's start to the outcome; < 0: no outcome in 3 s
};

struct Rules : GameFixture, ::testing::WithParamInterface<RulesCase> {};

TEST_P(Rules, OutcomeAndItsTime) {
    const RulesCase& c = GetParam();
    Build(MakeLevel(c.black, c.white));
    for (D d : c.swipes) Game().HeroMove(d);
    const double limit = Now() + 3;
    while (Game().GameState == GameState::Gaming && Now() < limit) Frames(1);
    const auto moves = Events("move");
    ASSERT_FALSE(moves.empty());
    const double start = moves.front()["t"];
    if (c.at < 0) {
        EXPECT_EQ(Game().GameState, GameState::Gaming);
        return;
    }
    EXPECT_EQ(Game().GameState, c.outcome);
    const auto states = Events("state");
    ASSERT_FALSE(states.empty());
    EXPECT_NEAR(states.back()["t"].get<double>() - start, c.at, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rules,
    ::testing::Values(
        RulesCase{
            "both step onto End together", {"SE"}, {"SE"}, {D::Right}, GameState::GameWin, 0.2},
        // A queued direction starts at the piece's next per-frame step, one frame after the
        // motion before it completed.
        RulesCase{"queued swipes run one after another",
                  {"S..E"},
                  {"S..E"},
                  {D::Right, D::Right, D::Right},
                  GameState::GameWin,
                  0.6 + 2 * Clock::FixedStep},
        RulesCase{"slides off the top row and fails",
                  {"S", "E"},
                  {"S", "E"},
                  {D::Up},
                  GameState::GameOver,
                  0.2},
        RulesCase{"moving onto None fails", {"S_E"}, {"S.E"}, {D::Right}, GameState::GameOver, 0.2},
        RulesCase{
            "one piece on End first fails", {"SE"}, {"S.E"}, {D::Right}, GameState::GameOver, 0.2},
        RulesCase{"a piece resting on End fails when the other stops elsewhere",
                  {"S#", "E."},
                  {"S.", "E."},
                  {D::Right, D::Down},
                  GameState::GameOver,
                  0.4 + Clock::FixedStep},
        RulesCase{
            "a bump alone decides nothing", {"S#E"}, {"S#E"}, {D::Right}, GameState::Gaming, -1},
        RulesCase{"LeftRoad at column 0 carries off the board",
                  {"<S", ".E"},
                  {".S", ".E"},
                  {D::Left},
                  GameState::GameOver,
                  0.4},
        // Both queues get both swipes: the carried piece spends its second one bumping on End
        // while the other steps onto its End, and the bump's end decides.
        RulesCase{"a carry onto End and a bump there wait for the other",
                  {"S>E#"},
                  {"S.E."},
                  {D::Right, D::Right},
                  GameState::GameWin,
                  0.6 + Clock::FixedStep},
        // Black's motion completes first in a frame where both end (its piece was placed first),
        // so White's check after its first step finds Black resting on End: Black fails.
        RulesCase{"carry onto End after the other arrived fails",
                  {"SE"},
                  {"S>E"},
                  {D::Right},
                  GameState::GameOver,
                  0.2}));

TEST_F(GameFixture, TheTraceTellsEachMotionItsEndAndTheOutcome) {
    Build(MakeLevel({"S_"}, {"S#"}));
    trace.str("");
    Game().HeroMove(D::Right);
    Frames(20);
    std::vector<std::string> lines;
    std::istringstream in(trace.str());
    // The move counter's lines tell of the swipe, not of the motions.
    for (std::string line; std::getline(in, line);)
        if (line.find(R"("ev":"moves")") == std::string::npos &&
            line.find(R"("ev":"text")") == std::string::npos)
            lines.push_back(line);
    const std::string t0 = R"("t":0.033,"f":2,)", t1 = R"("t":0.233,"f":14,)";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "{" + t0 + R"("ev":"sound","name":"Move","volume":1.0})",
                         "{" + t0 + R"("ev":"move","map":"Black","dir":"Right","kind":"step",)" +
                             R"("carry":false,"from":[0,0],"to":[0,1]})",
                         "{" + t0 + R"("ev":"sound","name":"Impact","volume":1.0})",
                         "{" + t0 + R"("ev":"move","map":"White","dir":"Right","kind":"bump",)" +
                             R"("carry":false,"from":[0,0],"to":[0,1]})",
                         "{" + t1 + R"("ev":"moved","map":"Black","cell":[0,1],"block":"None"})",
                         "{" + t1 + R"("ev":"fail","map":"Black"})",
                         "{" + t1 + R"("ev":"state","value":"GameOver"})",
                         "{" + t1 + R"("ev":"sound","name":"Dead","volume":1.0})",
                         "{" + t1 + R"("ev":"moved","map":"White","cell":[0,0],"block":"Start"})",
                     }));
}

TEST_F(GameFixture, BumpGoesOutAQuarterCellAndBackKeepingTheCell) {
    Build(MakeLevel({"S#E"}, {"S#E"}));
    Hero& hero = *Map().BlackHero;
    const Vec3 home = hero.Owner().WorldPosition();
    Game().HeroMove(D::Right);
    Frames(1);  // the motion starts
    Frames(6);  // 0.1 s: at the far point
    EXPECT_NEAR(hero.Owner().WorldPosition().x - home.x, 22.5f, 1e-3);
    Frames(6);
    EXPECT_NEAR(hero.Owner().WorldPosition().x, home.x, 1e-3);
    EXPECT_EQ(hero.CurBlock, Map().BlackStart);
    EXPECT_FALSE(hero.IsMoving());
    ASSERT_EQ(Events("sound").size(), 2u);
    EXPECT_EQ(Events("sound")[0]["name"], "Impact");
}

TEST(Hero, TheOffsetOfADirectionIsOneCellLengthWithYGrowingUpwards) {
    struct Case {
        D direction;
        Vec3 offset;
    };
    for (const Case& c :
         {Case{D::Up, {0, 75, 0}}, Case{D::Left, {-75, 0, 0}}, Case{D::Right, {75, 0, 0}},
          Case{D::Down, {0, -75, 0}}, Case{static_cast<D>(4), {0, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(Hero::GetDetinationOffset(c.direction), c.offset);
    }
}

TEST_F(GameFixture, OffTheBoardSlidesOneCellLengthThenFails) {
    Build(MakeLevel({"S", "E"}, {".", "S"}));
    Hero& black = *Map().BlackHero;
    const Vec3 home = black.Owner().WorldPosition();
    Game().HeroMove(D::Up);
    Frames(13);
    EXPECT_NEAR(black.Owner().WorldPosition().y - home.y, 75, 1e-3);
    EXPECT_EQ(black.CurBlock, nullptr);
    EXPECT_EQ(Game().GameState, GameState::GameOver);
    const auto fails = Events("fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["map"], "Black");
    Frames(24);  // until the restart, the piece shows its failure where it failed
    EXPECT_EQ(black._image->Sprite, "Dead");
    EXPECT_NEAR(black.Owner().WorldPosition().y - home.y, 75, 1e-3);
}

TEST_F(GameFixture, BothOffTheBoardFailBothButEndTheGameOnce) {
    Build(MakeLevel({"S", "E"}, {"S", "E"}));
    Game().HeroMove(D::Up);
    Frames(20);
    EXPECT_EQ(Events("fail").size(), 2u);
    EXPECT_EQ(Events("state").size(), 2u);  // Gaming, then GameOver once
    int dead = 0;
    for (const auto& s : Events("sound")) dead += s["name"] == "Dead";
    EXPECT_EQ(dead, 1);
}

TEST_F(GameFixture, RoadsPointingAtEachOtherCarryForEverUntilReset) {
    Build(MakeLevel({"S><", "E.."}, {"S..", "E.."}));
    Game().HeroMove(D::Right);
    Seconds(2.0);
    EXPECT_TRUE(Map().BlackHero->IsMoving());
    EXPECT_GE(Events("move").size(), 10u);
    Map().ResetGame();
    Frames(30);
    EXPECT_FALSE(Map().BlackHero->IsMoving());
    EXPECT_EQ(Map().BlackHero->CurBlock, Map().BlackStart);
}

TEST_F(GameFixture, SwipesOutsideGamingAreIgnoredAndQueuedOnesWaitForTheReset) {
    Build(MakeLevel({"S..", "E.."}, {"S..", "E.."}));
    Game().HeroMove(D::Up);     // fails both pieces
    Game().HeroMove(D::Right);  // queued before the failure
    Frames(20);
    ASSERT_EQ(Game().GameState, GameState::GameOver);
    Game().HeroMove(D::Right);
    EXPECT_EQ(Map().BlackHero->_moveQueue.size(), 1u);  // only the one queued in time
    Map().ResetGame();
    EXPECT_TRUE(Map().BlackHero->_moveQueue.empty());
}

// A board without a Start keeps the piece of the level before hidden, on a view that now shows
// this level's cell: here the White End, on which the earlier White piece stood.
TEST_F(GameFixture, APieceLeftHiddenByABoardWithoutAStartTakesNoPart) {
    struct Case {
        const char* what;
        std::vector<std::string> black;
    };
    for (const Case& c : {Case{"the Black piece reaches its End", {"SE."}},
                          Case{"the Black piece steps on a road", {"S.E"}}}) {
        SCOPED_TRACE(c.what);
        // The only published level: its win leads to no next level behind the curtain.
        const LevelRef first = MakeLevel({".SE"}, {".SE"});
        Player().LevelDatas = {first};
        Build(first);
        Game().HeroMove(D::Right);
        Seconds(0.5);
        ASSERT_EQ(Game().GameState, GameState::GameWin);
        ASSERT_EQ(Map().WhiteHero->CurBlock->ColIndex, 2);
        const size_t fails = Events("fail").size();
        Build(MakeLevel(c.black, {"..E"}));
        ASSERT_FALSE(Map().WhiteHero->Owner().ActiveSelf());
        Game().HeroMove(D::Right);
        Seconds(1);
        EXPECT_EQ(Game().GameState, GameState::Gaming);
        EXPECT_EQ(Events("fail").size(), fails);
    }
}

}  // namespace
}  // namespace lockstep::test
