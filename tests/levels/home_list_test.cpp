// The home list as a returning player finds it: opened on the newest open level, walked with the
// keyboard, and a locked row that says which level opens it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "core/Launch.h"
#include "game/core/Const.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIGame.h"
#include "game/ui/UISetting.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep::test {
namespace {

// Expected offsets are worked out from these two numbers: row i has its middle at (i + 0.5) * 120
// and the list can scroll no further than count * 120 - 990. They must match the scene's real row
// height and list height, or the offsets and the visible rows expected below no longer hold.
constexpr float RowPitch = 120;    // the home rows' height
constexpr float ViewHeight = 990;  // the list's

// Drives the real home screen through its list and the engine's input, one frame after each step
// so that the screen has reacted before a test looks. The tests set the player's levels and unlock
// level, show the screen, then read back the scroll offset, the bound rows and the traced events.
// Rows exist only around the viewport, so a row has to be in view before its parts can be
// examined.
struct HomeList : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    UIHome& Screen() { return *Ui().Home; }
    RecyclingList& List() { return *Screen().LevelScroll; }
    ScrollView& View() { return *List().Owner().Get<ScrollView>(); }

    // The levels and the unlock level are set before Show, which builds the rows from them.
    // `unlock` counts from 1 and may lie beyond `count`, as for a player who has cleared
    // everything.
    void ShowLevels(int count, int unlock) {
        Player().LevelDatas.clear();
        for (int i = 1; i <= count; ++i)
            Player().LevelDatas.push_back(MakeLevel({"S.E"}, {"S.E"}, "L" + std::to_string(i)));
        Player().UnlockLevelId = unlock;
        Screen().Show();
        Frames(1);
    }
    // Null when the row is not bound at the moment, because it is scrolled out of view or past the
    // end; callers that dereference it at once must have brought the row into view.
    LevelItem* Row(int index) {
        Node* row = List().RowAt(index);
        return row ? row->Get<LevelItem>() : nullptr;
    }
    void Key(const std::string& name) {
        engine.GetInput().Key(name);
        Frames(1);
    }
    // The rows that show the keyboard's mark.
    std::vector<int> Marked() {
        std::vector<int> marked;
        // Only bound rows can be looked at, so a marked level that is out of view is missing here,
        // while Highlighted() still gives its index.
        for (int i = 0; i < List().Count(); ++i)
            if (LevelItem* item = Row(i); item && item->Highlight->ActiveInHierarchy())
                marked.push_back(i);
        return marked;
    }
    // The row's vertical place in the viewport, 0 at its top and 1 at its bottom.
    float PlaceInView(int index) {
        // World y grows upwards, so the distance is taken down from the viewport's top edge. The
        // row must be bound.
        const Rect view = List().Owner().WorldRect();
        const float top = view.center.y + view.size.y / 2;
        return (top - List().RowAt(index)->WorldRect().center.y) / view.size.y;
    }
    void TearDown() override {
        EXPECT_TRUE(Events("error").empty()) << trace.str();
        GameFixture::TearDown();
    }
};

TEST_F(HomeList, OpensWithTheNewestOpenLevelInTheMiddleAsFarAsTheEndsAllow) {
    struct Case {
        int count;
        int unlock;
        float offset;
    };
    // The furthest the list can scroll: 30 * 120 - 990 = 2610.
    const float bottom = 30 * RowPitch - ViewHeight;
    // Level 12 is row 11, its middle at 1380, less half the view gives 885. Level 3 would give 300
    // - 495 = -195 and is held at 0; level 30 would give 3045 and is held at 2610. Level 99 of 30
    // counts as the last row, and five rows, 600 high, do not fill the view.
    for (const Case c : {Case{30, 1, 0}, Case{30, 3, 0}, Case{30, 12, 11.5f * RowPitch - 495},
                         Case{30, 30, bottom}, Case{30, 99, bottom}, Case{5, 5, 0}}) {
        SCOPED_TRACE(c.unlock);
        // Scrolled elsewhere by the player before leaving.
        List().ScrollTo(0);
        ShowLevels(c.count, c.unlock);
        EXPECT_FLOAT_EQ(View().ScrollOffset(), c.offset);
        EXPECT_NE(List().RowAt(std::min(c.unlock, c.count) - 1), nullptr);
    }
    ShowLevels(30, 12);
    EXPECT_NEAR(PlaceInView(11), 0.5, 1e-4);
}

TEST_F(HomeList, OnlyTheRowsAroundTheNewestLevelAreBoundAndTraced) {
    ShowLevels(30, 12);
    std::vector<int> traced;
    for (const auto& row : Events("row")) traced.push_back(row["index"]);
    std::vector<int> visible;
    for (int i = 0; i < 30; ++i)
        if (List().RowAt(i)) visible.push_back(i);
    // Equal lists mean that each visible row was bound once and in order, and that no row at the
    // top was bound first and then scrolled away.
    EXPECT_EQ(traced, visible);
    // At offset 885 the view spans 885 to 1875: 885 / 120 = 7.4 falls in row 7 and 1875 / 120 =
    // 15.6 in row 15.
    EXPECT_EQ(visible.front(), 7);
    EXPECT_EQ(visible.back(), 15);
}

TEST_F(HomeList, BackFromClearingTheLastLevelTheListStartsAtTheTop) {
    ShowLevels(30, 30);
    // The state has to be GameWin when Show runs; without it, level 30 of 30 would open the list
    // at 2610, as in the first test.
    Game().SetGameState(GameState::GameWin);
    Screen().Show();
    EXPECT_EQ(View().ScrollOffset(), 0);
    Game().SetGameState(GameState::Ready);
}

// A player at level 12 by the preferences of the device, through the real start-up.
TEST(HomeListLaunch, APlayerAtLevel12FindsItsRowInViewAfterTheSplash) {
    TempFolder folder;
    const fs::path data = folder.path / "data";
    const fs::path catalogue = fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json";
    {
        // This launch ends with its block, before the second one opens the same data folder and
        // reads the preference back.
        Launch before(data, catalogue);
        before.device.Prefs.SetInt(Const::UnlockLevelId, 12);
    }
    Launch launch(data, catalogue);
    launch.Start();
    Seconds(launch.engine, 2.5);
    UIHome& home = *Managers::Instance()->UIManager->Home;
    ASSERT_TRUE(home.ScreenGroup->BlocksPointers);
    ASSERT_EQ(Player().UnlockLevelId, 12);
    ASSERT_GE(home.LevelScroll->Count(), 12);
    Node* row = home.LevelScroll->RowAt(11);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->Get<LevelItem>()->EnterButton->Interactable);
    // With row 0 unbound, row 11 is in view because the list scrolled to it, not because
    // everything fits.
    EXPECT_EQ(home.LevelScroll->RowAt(0), nullptr);
}

TEST_F(HomeList, UpAndDownWalkTheOpenRowsAndHomeAndEndJump) {
    ShowLevels(30, 12);
    EXPECT_EQ(Marked(), std::vector<int>{});
    struct Step {
        const char* key;
        int marked;
    };
    // The steps run on from one another, each starting at the mark the last one left. With level
    // 12 unlocked the mark stays within rows 0 to 11.
    const Step steps[] = {
        {"Up", 11},                               // the first key marks the row the list opened on
        {"Up", 10},  {"Down", 11}, {"Down", 11},  // no further than the newest open row
        {"Home", 0}, {"Up", 0},    {"Down", 1},
        {"End", 11}, {"Home", 0},  {"Left", 0},  // other keys leave the mark
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Key(step.key);
        EXPECT_EQ(Screen().Highlighted(), step.marked);
        // Scrolled into view, and the only row marked.
        EXPECT_EQ(Marked(), std::vector<int>{step.marked});
    }
    EXPECT_EQ(View().ScrollOffset(), 0);
}

TEST_F(HomeList, TheMarkFollowsItsLevelAsRowsAreReused) {
    ShowLevels(30, 30);
    Key("Home");
    // Row 0's object may now serve another level; the mark belongs to the index, so a reused row
    // must not carry it along.
    List().ScrollTo(29);
    Frames(1);
    EXPECT_EQ(Marked(), std::vector<int>{});
    List().ScrollTo(0);
    Frames(1);
    EXPECT_EQ(Marked(), std::vector<int>{0});
}

TEST_F(HomeList, ReturnEntersTheMarkedLevelAsItsButtonWould) {
    ShowLevels(30, 12);
    Key("Return");  // nothing marked yet
    EXPECT_TRUE(Events("curtain").empty());
    // The first Up marks row 11, the second row 10, which is level 11.
    Key("Up");
    Key("Up");
    // The wheel has carried the marked row away meanwhile.
    List().ScrollTo(29);
    // The list is now at its bottom, with rows from 21 on in view, so Return has to work from the
    // marked index without a bound row.
    Frames(1);
    Key("Return");
    ASSERT_EQ(Events("sound").size(), 1u);
    EXPECT_EQ(Events("sound")[0]["name"], "UIButton");
    ASSERT_EQ(Events("curtain").size(), 1u);
    // Long enough for the curtain to turn black, which is when the level is switched.
    Seconds(0.45);
    EXPECT_EQ(Map().CurLevelId, 11);
    EXPECT_EQ(Map().LevelData, Player().LevelDatas[10]);
    EXPECT_TRUE(Ui().Game->ScreenGroup->BlocksPointers);
    // The home screen is gone: its keys are the game's now.
    Seconds(1.0);
    const size_t curtains = Events("curtain").size();
    Key("Return");
    Seconds(1.0);
    EXPECT_EQ(Events("curtain").size(), curtains);
    EXPECT_EQ(Map().CurLevelId, 11);
}

TEST_F(HomeList, KeysAreTheHomeScreensOnlyWithNothingOverIt) {
    ShowLevels(30, 12);
    struct Cover {
        const char* what;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Cover covers[] = {
        {"settings", [&] { Ui().Setting->SetActive(true); },
         [&] { Ui().Setting->SetActive(false); }},
        {"dialog", [&] { Ui().CommonTips->Show("?", "A", "B", false, nullptr, nullptr); },
         [&] { Ui().CommonTips->SetActive(false); }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        cover.open();
        Frames(1);
        Key("Home");
        // Still -1, the value for no mark: the key pressed under the cover was dropped, not kept
        // for later.
        EXPECT_EQ(Screen().Highlighted(), -1);
        cover.close();
        Frames(1);
    }
    Key("Home");
    EXPECT_EQ(Screen().Highlighted(), 0);
    // A hidden home screen takes no keys either.
    Screen().Hide();
    Key("End");
    // End would have moved the mark to row 11.
    EXPECT_EQ(Screen().Highlighted(), 0);
}

TEST_F(HomeList, ALockedRowShakesAndSaysWhichLevelOpensIt) {
    ShowLevels(30, 3);
    List().ScrollTo(0);
    Frames(1);
    struct Case {
        int index;
        const char* part;  // where on the row the click lands
    };
    // Rows count from 0 and levels from 1, so row 3 is level 4 and names level 3. Row 6 names
    // level 6, the one just before it, and not level 3, the newest open one.
    for (const Case c : {Case{3, "EnterButton"}, Case{6, "CardMiddle"}, Case{3, "CardLeft"}}) {
        SCOPED_TRACE(std::string(c.part) + " " + std::to_string(c.index));
        LevelItem& item = *Row(c.index);
        const size_t toasts = Events("toast").size();
        Tap(engine, *item.Owner().FindDescendant(c.part));
        const auto shown = Events("toast");
        ASSERT_EQ(shown.size(), toasts + 1);
        std::string expected = Text(LanguageManager::Locked_Level);
        expected.replace(expected.find("{}"), 2, std::to_string(c.index));
        EXPECT_EQ(shown.back()["text"], expected);
        // It swings about its place and comes to rest there; the list still places the row.
        float widest = 0;
        // Thirty frames cover the whole swing; the next case uses row 3 again and needs it at
        // rest.
        for (int i = 0; i < 30; ++i) {
            widest = std::max(widest, std::abs(item.Body->LocalPosition.x));
            Frames(1);
        }
        EXPECT_GT(widest, 5);
        EXPECT_EQ(item.Body->LocalPosition.x, 0);
        // Only Body moves. The row's own node keeps the position the list gave it.
        EXPECT_EQ(item.Owner().LocalPosition.x, 0);
    }
    EXPECT_TRUE(Events("curtain").empty());
    EXPECT_TRUE(Events("sound").empty());
}

TEST_F(HomeList, AnOpenRowNeitherShakesNorSpeaksWhenItsCardIsClicked) {
    ShowLevels(30, 3);
    List().ScrollTo(0);
    Frames(1);
    Tap(engine, *Row(1)->Owner().FindDescendant("CardMiddle"));
    Frames(5);
    EXPECT_TRUE(Events("toast").empty());
    EXPECT_EQ(Row(1)->Body->LocalPosition.x, 0);
}

TEST(HomeListTexts, TheLockedRowTextNamesTheLevelInBothLanguages) {
    LanguageManager texts;
    for (const char* language : {"English", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        texts.ChooseLanguage(language);
        const std::string text = texts.GetText(LanguageManager::Locked_Level);
        EXPECT_NE(text.find("{}"), std::string::npos);
        // First and last find agree only when the placeholder occurs once; a second one would stay
        // unfilled in the toast.
        EXPECT_EQ(text.find("{}"), text.rfind("{}"));
    }
}

}  // namespace
}  // namespace lockstep::test
