// Test play of an own level on a real launch: the hand-over to the game screen, the ways back to
// the editor, the life of Runnable, and sending a passed level for approval.
#include "game/ui/UICommonTips.h"
#include "game/ui/UIPopTips.h"
#include "levels/EditorRun.h"

namespace lockstep::test {
namespace {

// Each test starts in the editor with one own level, "abc", still blank. From there it goes to the
// game screen through Play or PlayAndWin, and comes back through the win dialog or the back
// button, with ExpectInTheEditor as the common check of the return. Screen changes and saves take
// time, so a test must let time run after a tap before it looks at the result.
struct TestPlay : EditorRun {
    void SetUp() override {
        EditorRun::SetUp();
        Open();
        Create("abc");
    }
    LevelRef Level() { return Player().EditorLevelDatas.at(0); }
    UICommonTips& Dialog() { return *Ui().CommonTips; }
    // The game screen's back button, confirmed.
    void Back() {
        Tap(Ui().Game->BackButton);
        // The back button opens the same dialog object that asks about sending, so what Button2
        // does depends on which question is up.
        Tap(Dialog().Button2);
        Seconds(0.9);
    }
    void ExpectInTheEditor() {
        EXPECT_TRUE(Shown(Screen()));
        EXPECT_FALSE(Shown(*Ui().Game));
        EXPECT_EQ(Game().GameState, GameState::Ready);
        // The editor must come back with the same level object, not with a copy made for the play.
        EXPECT_EQ(Screen()._curLevelData, Level());
    }
};

TEST_F(TestPlay, PlayPlaysTheOwnLevelObjectInTheTestModelAfterASave) {
    PaintSolvable();
    // The count before the tap is also the index of the next call, so at(calls) further down reads
    // the first one Play makes.
    const auto calls = launch->Calls().size();
    Tap(Screen().PlayButton);
    EXPECT_EQ(Events("sound").back()["name"], "UIButton");
    EXPECT_EQ(launch->Calls().size(), calls);  // started, not waited for
    Seconds(0.9);
    EXPECT_EQ(launch->Calls().at(calls), "save LevelData");
    EXPECT_EQ(Game().GameModel, GameModel::Test);
    EXPECT_EQ(Managers::Instance()->MapManager->LevelData, Level());
    EXPECT_EQ(Managers::Instance()->MapManager->CurLevelId, 1);
    EXPECT_EQ(Events("map").back()["label"], "");
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_TRUE(Shown(*Ui().Game));
    EXPECT_FALSE(Shown(*Ui().Guide));
}

TEST_F(TestPlay, RunnableIsSetByAWinClearedByAPaintAndSavedOnLeaving) {
    PaintSolvable();
    PlayAndWin();
    EXPECT_TRUE(Level()->Runnable);
    ASSERT_TRUE(Dialog().IsShown());
    const auto dialog = Events("dialog").back();
    EXPECT_EQ(dialog["tips"], Text(LanguageManager::Send_Tips));
    EXPECT_EQ(dialog["text1"], Text(LanguageManager::Cancel));
    EXPECT_EQ(dialog["text2"], Text(LanguageManager::Send));
    EXPECT_EQ(dialog["close"], false);

    Tap(Dialog().Button1);
    ExpectInTheEditor();
    EXPECT_TRUE(Level()->Runnable);
    // Leaving writes the level to the store, so Own(0) can be compared with the value in memory.
    Leave();
    EXPECT_EQ(Own(0).Get("runnable"), true);

    Open();
    // Any real change will do: the win was for the level as it stood before.
    Paint(BlockType::Wall, MapType::Black, 0, 0);
    EXPECT_FALSE(Level()->Runnable);
    Leave();
    EXPECT_EQ(Own(0).Get("runnable"), false);
}

TEST_F(TestPlay, ALevelWithoutEndsCannotBeWonAndBackReturnsToTheEditor) {
    for (MapType map : {MapType::Black, MapType::White}) {
        Paint(BlockType::Start, map, 3, 3);
        Paint(BlockType::Road, map, 3, 4);
    }
    Tap(Screen().PlayButton);
    Seconds(0.9);
    EXPECT_EQ(Events("hero").size(), 2u);
    for (const char* key : {"Right", "Left"}) {
        Key(key);
        Seconds(0.5);
    }
    // Leaves room for a late win or a return to the editor before the state is read.
    Seconds(2);
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    Back();
    ExpectInTheEditor();
    EXPECT_EQ(Game().GameModel, GameModel::Test);
}

TEST_F(TestPlay, EachSendMakesOnePendingRecordAndTheOwnRecordStaysPrivate) {
    PaintSolvable();
    // The second round sends the same level again, and must add a record instead of replacing the
    // first.
    for (size_t sent = 1; sent <= 2; ++sent) {
        PlayAndWin();
        Tap(Dialog().Button2);
        // The editor returns once the send is answered, so this waits for the screen instead of a
        // fixed time.
        RunUntil(GetEngine(), [&] { return Shown(Screen()); });
        EXPECT_EQ(Texts("toast").back(), Text(LanguageManager::Send_Success));
        ExpectInTheEditor();
        EXPECT_TRUE(Level()->Runnable);
        const auto pending = Pending();
        ASSERT_EQ(pending.size(), sent);
        const auto& copy = pending.back().Data;
        EXPECT_EQ(copy["levelName"], "abc");
        EXPECT_EQ(copy["public"], true);
        EXPECT_EQ(copy["checked"], false);
        EXPECT_EQ(copy["runnable"], true);
        EXPECT_EQ(copy["map1"], Own(0).Get("map1"));
        EXPECT_NE(pending.back().ObjectId, Level()->ObjectId);
        EXPECT_EQ(Own(0).Get("public"), false);
        EXPECT_FALSE(Level()->Public);
    }
    // The sent copies do not join the player's own list.
    EXPECT_EQ(Player().EditorLevelDatas.size(), 1u);
}

TEST_F(TestPlay, AFailedSendKeepsTheGameScreenInGameWin) {
    // The failed save reports an error, which is expected here and counted below.
    ExpectNoErrors = false;
    PaintSolvable();
    PlayAndWin();
    // Set after the win because Play saves LevelData too, and the fault is meant for the send.
    launch->faulty.Faults = {{"save LevelData", {1, 1}}};
    Tap(Dialog().Button2);
    Seconds(1);
    EXPECT_TRUE(Events("toast").empty());
    EXPECT_TRUE(Shown(*Ui().Game));
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_EQ(Game().GameState, GameState::GameWin);
    EXPECT_EQ(Events("error").size(), 1u);
    EXPECT_TRUE(Pending().empty());
    // The board takes no more moves after a failed send, so the count stays at the two from the
    // win, one for each piece.
    Key("Right");
    EXPECT_EQ(Events("move").size(), 2u);  // the winning step's only
    Back();
    ExpectInTheEditor();
}

TEST_F(TestPlay, ASendAnsweredAfterThePlayerLeftOnlyTellsOfIt) {
    PaintSolvable();
    PlayAndWin();
    // The server takes its time: the player leaves through the back button meanwhile.
    launch->faulty.Slow = {{"save LevelData", 2.0}};
    Tap(Dialog().Button2);
    Tap(Ui().Game->BackButton);
    Tap(Dialog().Button2);
    Seconds(0.9);
    ExpectInTheEditor();
    // Play saves LevelData as well, and that save should not be held up.
    launch->faulty.Slow.clear();
    Tap(Screen().PlayButton);
    Seconds(0.9);
    ASSERT_TRUE(Shown(*Ui().Game));
    Seconds(1);
    EXPECT_EQ(Texts("toast"), (std::vector<std::string>{Text(LanguageManager::Send_Success)}));
    // The late answer shows its toast but must not pull the player out of the new play.
    EXPECT_TRUE(Shown(*Ui().Game));
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_EQ(Pending().size(), 1u);
}

}  // namespace
}  // namespace lockstep::test
