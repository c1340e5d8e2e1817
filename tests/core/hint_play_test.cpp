// The hint played through the real game: followed alone it wins every shipped level in par, it
// shows its arrow until the next move, and where no win is left it offers a way back.
#include "Play.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "puzzle/Shipped.h"
#include "puzzle/Solver.h"

namespace lockstep::test {
namespace {

using D = MoveDirection;

struct Hint : GameFixture {
    UIGame& Screen() { return *Managers::Instance()->UIManager->Game; }
    UICommonTips& Dialog() { return *Managers::Instance()->UIManager->CommonTips; }
    // The arrows over the pieces that show.
    size_t ArrowsShown() {
        // Counts active nodes only, so arrows that are hidden and kept for later do not count as
        // shown.
        size_t shown = 0;
        for (const auto& child : Screen().Owner().Children())
            if (child->Name() == "HintArrow" && child->ActiveSelf()) ++shown;
        return shown;
    }
    // The direction of the last hint, read from the trace as a player's tool would.
    std::optional<D> LastHint() {
        // An empty result stands for a hint that found no win, whose "dir" is null. A missing
        // event or an unknown name also returns empty, but marks the test as failed first. ASSERT
        // macros cannot be used here because the function returns a value.
        const auto hints = Events("hint");
        EXPECT_FALSE(hints.empty());
        if (hints.empty() || hints.back()["dir"].is_null()) return std::nullopt;
        for (D dir : {D::Up, D::Down, D::Left, D::Right})
            if (hints.back()["dir"] == NameOf(dir)) return dir;
        ADD_FAILURE() << "no direction " << hints.back()["dir"];
        return std::nullopt;
    }
};

struct ShippedHints : Hint, ::testing::WithParamInterface<size_t> {};

TEST_P(ShippedHints, FollowedAloneWinInPar) {
    const LevelRef& level = Catalogue().at(GetParam());
    SCOPED_TRACE(level->LevelName);
    Build(level);
    // Read without a check, so each shipped level needs a par; a level without a win has none.
    const int par = *Game().Par;
    // The time allowed grows with the board, since roads can carry a piece over many cells after
    // one swipe: a 5 x 5 level gets 56 ticks.
    const int ticks = 2 * level->Row * level->Col + 6;
    // Asks for at most par hints, so a hint that leads in circles ends the loop short of a win
    // instead of running forever.
    for (int asked = 1; asked <= par && Game().GameState == GameState::Gaming; ++asked) {
        ASSERT_TRUE(Game().Hint());
        const auto dir = LastHint();
        ASSERT_TRUE(dir) << "hint " << asked;
        PlaySwipe(*this, *dir, ticks);
    }
    EXPECT_EQ(Game().GameState, GameState::GameWin);
    EXPECT_EQ(Game().History.Moves(), par);
    const auto results = Events("result");
    ASSERT_EQ(results.size(), 1u);
    // The win took exactly par moves, yet it earns one star because hints were used.
    EXPECT_EQ(results[0]["stars"], 1);
    EXPECT_EQ(results[0]["hinted"], true);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedHints,
                         ::testing::Range<size_t>(0, std::size(Solutions)));

TEST_F(Hint, ShowsAnArrowOverEachPieceUntilTheNextMove) {
    Build(MakeLevel({"S..E"}, {"S..E"}));
    ASSERT_TRUE(Game().Hint());
    EXPECT_EQ(LastHint(), D::Right);
    EXPECT_TRUE(Game().Hinted);
    EXPECT_EQ(ArrowsShown(), 2u);
    // Over the pieces, yet never in the way of a swipe or a click.
    for (const auto& child : Screen().Owner().Children())
        if (child->Name() == "HintArrow") {
            // Half a turn points the arrow right, as with the arrows on road cells.
            EXPECT_EQ(child->Rotation, 180);
            EXPECT_FALSE(child->Get<Image>()->Raycast);
        }
    Frames(20);
    EXPECT_EQ(ArrowsShown(), 2u) << "it pulses on while the player thinks";
    PlaySwipe(*this, D::Right, 5);
    EXPECT_EQ(ArrowsShown(), 0u);
    EXPECT_TRUE(Game().Hinted) << "the attempt stays hinted";
}

TEST_F(Hint, GoesWithAnUndoARestartAndLeavingTheLevel) {
    const std::vector<std::pair<const char*, std::function<void(Hint&)>>> endings = {
        {"undo", [](Hint& t) { ASSERT_TRUE(t.Game().Undo()); }},
        {"restart", [](Hint& t) { t.Map().ResetGame(); }},
        {"leave", [](Hint& t) { t.Game().LeaveLevel(); }},
    };
    // The endings share one fixture, so each round builds the level anew and starts from fresh
    // pieces and history.
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        Build(MakeLevel({"S...E"}, {"S...E"}));
        // The swipe comes first because Undo needs a move to take back. It leaves both pieces in
        // column 1, short of the goal in column 4, so a hint is still possible.
        PlaySwipe(*this, D::Right, 5);
        ASSERT_TRUE(Game().Hint());
        ASSERT_EQ(ArrowsShown(), 2u);
        end(*this);
        EXPECT_EQ(ArrowsShown(), 0u);
    }
}

TEST_F(Hint, IsQuietUnlessBothPiecesRestWithNothingQueued) {
    // Black's road in column 1 makes its move twice as long as white's. After one MoveTime white
    // rests in column 1 while black is being carried to column 2; after two, both rest.
    Build(MakeLevel({"S>..E"}, {"S...E"}));
    Game().HeroMove(D::Right);
    // Two frames put the test slightly past the start of the step, so the waits of one MoveTime
    // below end just after a step is over and not on its edge.
    Frames(2);
    EXPECT_FALSE(Game().Hint()) << "both moving";
    Seconds(Hero::MoveTime);
    ASSERT_TRUE(Map().BlackHero->IsMoving());
    EXPECT_FALSE(Game().Hint()) << "one still carried";
    Seconds(Hero::MoveTime);
    Game().HeroMove(D::Right);
    EXPECT_FALSE(Game().Hint()) << "a swipe queued";
    // A refused hint leaves no event, no mark on the attempt and no arrow, so asking too early
    // costs the player nothing.
    EXPECT_TRUE(Events("hint").empty());
    EXPECT_FALSE(Game().Hinted);
    EXPECT_EQ(ArrowsShown(), 0u);
}

// A swipe down parts the pieces by a row for good: the black one bumps into the wall below it,
// and no wall ever holds the white one back to close the gap.
const std::vector<std::string> PartingBlack = {"S.E", "#.."};
const std::vector<std::string> PartingWhite = {"S.E", "..."};

TEST_F(Hint, WhereNoWinIsLeftSaysSoAndUndoTakesTheSwipeBack) {
    Build(MakeLevel(PartingBlack, PartingWhite));
    // Black stays at row 0 and white goes to row 1. Neither has failed, so the game goes on
    // although it can no longer be won.
    ASSERT_EQ(PlaySwipe(*this, D::Down, 5).State, GameState::Gaming);
    // Hint returns true here as well: it answered, with a dialog instead of arrows. False is kept
    // for moments when it cannot be asked.
    ASSERT_TRUE(Game().Hint());
    EXPECT_EQ(LastHint(), std::nullopt);
    EXPECT_FALSE(Game().Hinted) << "nothing was shown";
    EXPECT_EQ(ArrowsShown(), 0u);
    ASSERT_TRUE(Dialog().IsShown());
    const auto& texts = *Managers::Instance()->LanguageManager;
    EXPECT_EQ(Dialog().Tips->GetText(), texts.GetText(LanguageManager::No_Win_Left));
    EXPECT_EQ(Dialog().Button1Text->GetText(), texts.GetText(LanguageManager::Undo));
    EXPECT_EQ(Dialog().Button2Text->GetText(), texts.GetText(LanguageManager::Restart));
    Dialog().Button1->Click();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Events("undo").size(), 1u);
    // The pieces take UndoTime to travel back, and a hint is refused until they rest.
    Seconds(Hero::UndoTime + 0.1);
    ASSERT_TRUE(Game().Hint());
    // With both pieces back in column 0 of row 0, two steps right win again.
    EXPECT_EQ(LastHint(), D::Right);
}

TEST_F(Hint, WhereNoWinIsLeftRestartGoesBehindTheCurtain) {
    Build(MakeLevel(PartingBlack, PartingWhite));
    ASSERT_EQ(PlaySwipe(*this, D::Down, 5).State, GameState::Gaming);
    ASSERT_TRUE(Game().Hint());
    // Counted before the click because earlier steps may have left curtain events of their own;
    // only the growth matters.
    const size_t curtains = Events("curtain").size();
    Dialog().Button2->Click();
    Seconds(1);
    EXPECT_GT(Events("curtain").size(), curtains);
    EXPECT_EQ(Game().History.Moves(), 0);
    EXPECT_EQ(CellOf(*Map().BlackHero), (GridCell{0, 0}));
    // White is the telling one: the swipe had moved it to row 1, while black never left its start.
    EXPECT_EQ(CellOf(*Map().WhiteHero), (GridCell{0, 0}));
}

TEST_F(Hint, ALevelWithoutAWinOffersOnlyTheRestart) {
    // In a single row a swipe right bumps into the wall and any other direction leaves the board,
    // so there is no win even from the start. No move has been made either, so the first button
    // offers Cancel in place of Undo.
    Build(MakeLevel({"S#E"}, {"S#E"}));
    ASSERT_TRUE(Game().Hint());
    EXPECT_EQ(LastHint(), std::nullopt);
    const auto& texts = *Managers::Instance()->LanguageManager;
    EXPECT_EQ(Dialog().Button1Text->GetText(), texts.GetText(LanguageManager::Cancel));
    Dialog().Button1->Click();
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_TRUE(Events("undo").empty());
}

}  // namespace
}  // namespace lockstep::test
