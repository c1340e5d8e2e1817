// The game screen's help panel and the cards that introduce a kind of cell, on the real game
// scene with the preferences kept in a data folder: what the panel shows and blocks, how it
// closes, and when a card comes, goes and comes no more.
#include <optional>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/Const.h"
#include "game/core/LanguageManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICellCard.h"
#include "game/ui/UIGame.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "ui/DeviceRun.h"

namespace lockstep::test {
namespace {

using L = LanguageManager;

// Enters levels from the home list, opens the help panel or waits for a cell card, and checks what
// is shown, which input still reaches the pieces and what is remembered. The place of a board in
// the list is the index that Enter takes. Launch starts the game anew on the same data folder, so
// stored preferences carry over while the screens and the trace begin afresh. The teardown fails a
// test whose run traced an error.
struct Help : ::testing::Test {
    TempFolder data;
    std::optional<DeviceRun> run;
    // Plain roads, then a wall, a gap, an arrow, and a wall with a gap.
    std::vector<std::vector<std::string>> boards = {
        {"S.E."}, {"S.E#"}, {"S.E_"}, {"S>E."}, {"S#E_"}};

    void SetUp() override { Launch(); }
    void TearDown() override {
        EXPECT_TRUE(run->Events("error").empty()) << run->trace.str();
        run.reset();
    }
    // Ends the run there is and starts another on the same data folder, at the home screen, with
    // the first-play guide already seen.
    void Launch() {
        run.reset();
        run.emplace(data.path);
        // Otherwise the guide would lie over the first level entered and take the clicks and keys
        // meant for the game screen.
        run->device.Prefs.SetInt(Const::Guide, 1);
        Player().LevelDatas.clear();
        // Both boards of a level get the same rows, so a swipe that is possible on one is possible
        // on the other.
        for (const auto& rows : boards) Player().LevelDatas.push_back(MakeLevel(rows, rows));
        // Unlocks the whole list, so the tests can enter the levels in any order.
        Player().UnlockLevelId = static_cast<int>(boards.size());
        run->Ui().Home->Show();
        run->Frames(1);
    }
    void Enter(int index) {
        run->Tap(run->Ui().Home->LevelScroll->RowAt(index)->Get<LevelItem>()->EnterButton->Owner());
        // Lets the curtain come and go, so the next input reaches the level.
        run->Seconds(1.0);
    }
    void BackHome() {
        run->Ui().Game->SetActive(false);
        run->Ui().Home->Show();
        run->Frames(1);
    }
    void Key(const std::string& key) {
        run->engine.GetInput().Key(key);
        run->Frames(1);
    }
    UIGame& Game() { return *run->Ui().Game; }
    Node* Find(const std::string& path) { return run->engine.GetScene().Find(path); }
    std::string CardText() { return Find("UIGame/CellCardText")->Get<Label>()->GetText(); }
    bool CardShown() { return Game().CellCard->IsShown(); }
};

TEST_F(Help, TheButtonOpensAPanelThatListsEveryKindOfCellWithItsLine) {
    Enter(0);
    run->Tap(Game().HelpButton->Owner());
    ASSERT_TRUE(Game().IsHelpOpen());
    struct Row {
        const char* node;
        int text;
    };
    for (const Row row : {Row{"HelpRoad", L::Help_Road}, Row{"HelpWall", L::Help_Wall},
                          Row{"HelpGap", L::Help_Gap}, Row{"HelpArrow", L::Help_Arrow},
                          Row{"HelpStart", L::Help_Start}, Row{"HelpGoal", L::Help_Goal}}) {
        SCOPED_TRACE(row.node);
        const std::string path = std::string("UIGame/HelpPanel/") + row.node;
        // Each row repeats its own name in its parts: HelpRoad holds HelpRoadTile and
        // HelpRoadText. Renaming a row therefore means renaming its parts as well.
        ASSERT_NE(Find(path + "/" + row.node + "Tile"), nullptr);
        EXPECT_EQ(Find(path + "/" + row.node + "Text")->Get<Label>()->GetText(), Text(row.text));
    }
    // One row shows the roads of all four directions.
    for (const char* dir : {"Left", "Right", "Up", "Down"})
        EXPECT_NE(Find(std::string("UIGame/HelpArrow/Help") + dir + "Arrow"), nullptr) << dir;
    EXPECT_EQ(Find("UIGame/HelpRule")->Get<Label>()->GetText(), Text(L::Help_Rule));
}

TEST_F(Help, WhileOpenNoSwipeOrKeyMovesThePiecesAndEscapeClosesOnlyThePanel) {
    Enter(0);
    for (const char* open : {"F1", "/", "Shift+/"}) {
        SCOPED_TRACE(open);
        Key(open);
        ASSERT_TRUE(Game().IsHelpOpen());
        run->Swipe({0, 0}, {200, 0});
        for (const char* key : {"Right", "D", "R", "U"}) Key(key);
        // Time for a move to show up in the trace if one of the inputs had got through.
        run->Seconds(0.5);
        EXPECT_TRUE(run->Events("move").empty());
        // Closes the panel for the next pass too. It must not also ask about leaving, which is why
        // no dialog may be traced.
        Key("Escape");
        EXPECT_FALSE(Game().IsHelpOpen());
        EXPECT_TRUE(run->Events("dialog").empty());
        EXPECT_TRUE(DeviceRun::Shown(Game()));
    }
    // The same swipe now moves the pieces, which shows that it was the open panel that held it
    // back above.
    run->Swipe({0, 0}, {200, 0});
    EXPECT_FALSE(run->Events("move").empty());
}

TEST_F(Help, LeavingTheGameScreenPutsThePanelAway) {
    Enter(0);
    Key("F1");
    ASSERT_TRUE(Game().IsHelpOpen());
    // Left with the panel still open, so only the screen's own hiding can have closed it by the
    // next visit.
    BackHome();
    Enter(0);
    EXPECT_FALSE(Game().IsHelpOpen());
}

TEST_F(Help, AClickBesideThePanelOrOnItsCloseButtonClosesItAndAClickOnItDoesNot) {
    Enter(0);
    struct Case {
        const char* path;
        bool closes;
    };
    for (const Case c : {Case{"UIGame/HelpRule", false}, Case{"UIGame/HelpCloseButton", true}}) {
        SCOPED_TRACE(c.path);
        // The first case leaves the panel open, so in the second this call finds it open already
        // and must keep it so.
        Game().OpenHelp();
        run->Tap(*Find(c.path));
        EXPECT_EQ(Game().IsHelpOpen(), !c.closes);
    }
    Game().OpenHelp();
    // A drag that starts and ends at the same point is a click, here at a place outside the panel.
    Drag(run->engine, {0, 640}, {0, 640}, 0);
    EXPECT_FALSE(Game().IsHelpOpen());
}

TEST_F(Help, ACardIntroducesEachNewKindOnceAcrossLevelsAndRestartsOfTheGame) {
    struct Visit {
        int level;
        bool relaunch;
        std::optional<int> card;  // the line of the card shown, none for no card
    };
    // Level 1 shows the wall once, and neither a second visit nor a restart brings it back. Level
    // 4 has a wall and a gap, but the wall is known, so the gap gets the card. Level 2 then has
    // nothing new, and level 3 introduces the arrow.
    const Visit visits[] = {
        {0, false, std::nullopt},  {1, false, L::Help_Wall}, {1, false, std::nullopt},
        {1, true, std::nullopt},   {4, false, L::Help_Gap},  {2, true, std::nullopt},
        {3, false, L::Help_Arrow}, {3, true, std::nullopt},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(testing::Message()
                     << "level " << v.level << (v.relaunch ? " relaunched" : ""));
        if (v.relaunch) Launch();
        Enter(v.level);
        EXPECT_EQ(CardShown(), v.card.has_value());
        if (v.card) {
            EXPECT_EQ(CardText(), Text(*v.card));
        }
        BackHome();
    }
}

TEST_F(Help, ALevelWithTwoNewKindsIntroducesTheFirstAndKeepsTheOtherForLater) {
    Enter(4);
    EXPECT_EQ(CardText(), Text(L::Help_Wall));
    // The kinds already met are kept as bits, one for each BlockType. Only the wall's bit may be
    // set: marking the gap as well would lose its card for good.
    EXPECT_EQ(run->device.Prefs.GetInt(Const::MetCells, 0), 1 << static_cast<int>(BlockType::Wall));
    BackHome();
    // The gap's card must come from what was stored, since nothing else outlives the restart.
    Launch();
    Enter(4);
    EXPECT_EQ(CardText(), Text(L::Help_Gap));
}

TEST_F(Help, TheCardCatchesNoPointerAndTheNextSwipeBothMovesAndDismissesIt) {
    Enter(1);
    ASSERT_TRUE(CardShown());
    const Node& panel = *Find("UIGame/CellCardPanel");
    const Vec3 at = panel.WorldPosition();
    const Node* top = run->engine.GetScene().HitTest({at.x, at.y});
    // The card may have nothing under the point or something behind it, but neither its panel nor
    // a child of the panel may be hit.
    EXPECT_FALSE(top && (top == &panel || panel.IsAncestorOf(*top)));

    // Starts right on the card, so the swipe has to pass through it to reach the pieces.
    run->Swipe({at.x, at.y}, {at.x + 200, at.y});
    EXPECT_FALSE(CardShown());
    // One swipe traces two moves, one for each of the two pieces.
    EXPECT_EQ(run->Events("move").size(), 2u);
}

}  // namespace
}  // namespace lockstep::test
