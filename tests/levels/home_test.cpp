// The home screen's level list on the real game scene, headless: the lock rule, reuse of rows as
// the list scrolls, the row trace, and entering a level under the curtain.
#include <set>
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIEditorLevel.h"
#include "game/levels/UIHome.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep::test {
namespace {

struct Home : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    UIHome& Screen() { return *Ui().Home; }
    RecyclingList& List() { return *Screen().LevelScroll; }
    bool Shown(UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }

    // `count` levels named L1, L2, … and the home screen shown over them.
    void ShowLevels(int count, int unlock) {
        Player().LevelDatas.clear();
        for (int i = 1; i <= count; ++i)
            Player().LevelDatas.push_back(MakeLevel({"S.E"}, {"S.E"}, "L" + std::to_string(i)));
        Player().UnlockLevelId = unlock;
        Screen().Show();
        // The cases here start from the top; where the list opens is home_list_test's.
        List().ScrollTo(0);
        Frames(1);
    }
    LevelItem* Row(int index) {
        Node* row = List().RowAt(index);
        return row ? row->Get<LevelItem>() : nullptr;
    }
    // What the player sees of a row: its text, whether it opens and which lock it shows.
    struct Seen {
        std::string text;
        bool open;
        std::string sprite;
        bool faded;  // the button's face
        bool operator==(const Seen&) const = default;
    };
    static Seen Look(const LevelItem& item) {
        return {item.LevelIdText->GetText(), item.EnterButton->Interactable, item.LockImage->Sprite,
                item.EnterButton->Owner().Get<Image>()->Tint.a < 1};
    }
    static Seen Expected(int index, int unlock) {
        const bool open = index + 1 <= unlock;
        return {std::to_string(index + 1) + "-L" + std::to_string(index + 1), open,
                open ? "Unlock" : "Lock", !open};
    }
    // Every row now bound shows its own level.
    void ExpectBoundRowsTrue(int unlock) {
        for (int i = 0; i < List().Count(); ++i)
            if (LevelItem* item = Row(i)) {
                EXPECT_EQ(Look(*item), Expected(i, unlock)) << "row " << i;
                EXPECT_EQ(item->LevelData, Player().LevelDatas[i]) << "row " << i;
                EXPECT_EQ(item->LevelId, i + 1);
            }
    }
    void Tap(const Node& node) {
        const Vec3 at = node.WorldPosition();
        engine.GetInput().PointerDown({at.x, at.y});
        Frames(1);
        engine.GetInput().PointerUp({at.x, at.y});
        Frames(1);
    }
    size_t Sounds() const { return Events("sound").size(); }
    // A row or screen that fails a lifecycle step only reaches the error log; say so here.
    void TearDown() override {
        EXPECT_TRUE(Events("error").empty()) << trace.str();
        GameFixture::TearDown();
    }
};

std::ostream& operator<<(std::ostream& out, const Home::Seen& s) {
    return out << s.text << (s.open ? " open " : " locked ") << s.sprite
               << (s.faded ? " faded" : "");
}

TEST_F(Home, StartsHiddenAndShowAndHideRecordIt) {
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_EQ(Screen().ScreenGroup->Alpha, 0);
    EXPECT_FALSE(Screen()._isShow);
    Screen().Show();
    EXPECT_TRUE(Shown(Screen()));
    EXPECT_TRUE(Screen()._isShow);
    Screen().Hide();
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_FALSE(Screen()._isShow);
    const auto screens = Events("screen");
    ASSERT_GE(screens.size(), 2u);
    EXPECT_EQ(screens.back()["name"], "UIHome");
    EXPECT_EQ(screens.back()["shown"], false);
}

TEST_F(Home, RowsAreOpenUpToTheUnlockLevel) {
    struct Case {
        int unlock;
        int count;
    };
    for (const Case c : {Case{1, 5}, Case{3, 5}, Case{5, 5}, Case{9, 5}}) {
        ShowLevels(c.count, c.unlock);
        for (int i = 0; i < c.count; ++i) {
            ASSERT_NE(Row(i), nullptr) << "row " << i;
            EXPECT_EQ(Look(*Row(i)), Expected(i, c.unlock)) << "unlock " << c.unlock;
            EXPECT_EQ(Row(i)->EnterText->GetText(), Text(LanguageManager::Enter));
        }
    }
}

TEST_F(Home, ALockedRowIgnoresClicksAndPlaysNoSound) {
    ShowLevels(3, 1);
    LevelItem& locked = *Row(1);
    locked.EnterButton->Click();
    Tap(locked.EnterButton->Owner());
    Seconds(1.0);
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_TRUE(Events("curtain").empty());
    EXPECT_TRUE(Shown(Screen()));
    EXPECT_FALSE(Shown(*Ui().Game));
}

TEST_F(Home, ShowAgainRebuildsRowsWithTheRaisedUnlockLevel) {
    ShowLevels(4, 1);
    ASSERT_FALSE(Row(1)->EnterButton->Interactable);
    Player().UnlockLevelId = 2;
    Screen().Show();
    EXPECT_EQ(Look(*Row(1)), Expected(1, 2));
    EXPECT_EQ(Look(*Row(2)), Expected(2, 2));
}

TEST_F(Home, NoLevelsShowNoRowsAndTheButtonsStillWork) {
    ShowLevels(0, 1);
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Row(0), nullptr);
    // The settings screen opens over the home screen, which stays shown beneath it.
    Tap(*engine.GetScene().Find("UIHome/SettingButton"));
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_EQ(Events("sound").back()["name"], "UIButton");
    EXPECT_TRUE(Shown(*Ui().Setting));
    EXPECT_TRUE(Shown(Screen()));
    Ui().Setting->SetActive(false);
    // The editor replaces it under the curtain.
    Tap(*engine.GetScene().Find("UIHome/EditorLevelButton"));
    ASSERT_EQ(Sounds(), 2u);
    EXPECT_EQ(Events("sound").back()["name"], "UIButton");
    ASSERT_EQ(Events("curtain").size(), 1u);
    Seconds(0.45);
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_TRUE(Shown(*Ui().EditorLevel));
}

TEST_F(Home, ARowReusedWhileScrollingShowsItsNewLevel) {
    constexpr int unlock = 12;
    ShowLevels(30, unlock);
    Node* first = List().RowAt(0);
    ASSERT_NE(first, nullptr);
    std::set<Node*> made;
    std::set<int> firstBoundTo;
    // Back and forth across the unlock level, so reused rows change from open to locked and back.
    for (int index : {8, 15, 29, 3, 20, 0, 11}) {
        List().ScrollTo(index);
        Frames(1);
        ASSERT_NE(Row(index), nullptr) << index;
        ExpectBoundRowsTrue(unlock);
        for (int i = 0; i < 30; ++i)
            if (Node* row = List().RowAt(i)) {
                made.insert(row);
                if (row == first) firstBoundTo.insert(i);
            }
    }
    // Only about a screenful of row objects exists, and the first one served other levels.
    EXPECT_LT(made.size(), 12u);
    EXPECT_GE(firstBoundTo.size(), 3u);
}

TEST_F(Home, ADragAnywhereOverTheListScrollsIt) {
    ShowLevels(30, 30);
    ASSERT_EQ(List().RowAt(15), nullptr);
    // From the gap between the cards at the list's bottom to near its top.
    const Rect area = Screen().LevelScroll->Owner().WorldRect();
    const float x = area.center.x - area.size.x / 2 + 5;
    float y = area.center.y - area.size.y / 2 + 20;
    engine.GetInput().PointerDown({x, y});
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        y += 80;
        engine.GetInput().PointerMove({x, y});
        Frames(1);
    }
    engine.GetInput().PointerUp({x, y});
    Seconds(2.0);
    EXPECT_GT(Screen().LevelScroll->Owner().Get<ScrollView>()->ScrollOffset(), 700);
    EXPECT_EQ(List().RowAt(0), nullptr);
    ExpectBoundRowsTrue(30);
}

TEST_F(Home, EveryBindIsTracedWithTheRowAsShown) {
    auto visible = [this] {
        std::vector<int> indexes;
        for (int i = 0; i < List().Count(); ++i)
            if (List().RowAt(i)) indexes.push_back(i);
        return indexes;
    };
    auto traced = [this](size_t from) {
        std::vector<int> indexes;
        const auto rows = Events("row");
        for (size_t i = from; i < rows.size(); ++i) {
            const int index = rows[i]["index"];
            const Seen expected = Expected(index, 2);
            EXPECT_EQ(rows[i]["list"], "UIHome");
            EXPECT_EQ(rows[i]["text"], expected.text);
            EXPECT_EQ(rows[i]["open"], expected.open);
            indexes.push_back(index);
        }
        return indexes;
    };
    ShowLevels(30, 2);
    const std::vector<int> top = visible();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(traced(0), top);

    const size_t before = Events("row").size();
    List().ScrollTo(20);
    Frames(1);
    // Only the rows that came into view are bound again, each once.
    std::vector<int> scrolledIn;
    for (int i : visible())
        if (i > top.back()) scrolledIn.push_back(i);
    EXPECT_EQ(traced(before), scrolledIn);
}

TEST_F(Home, EnteringAnOpenLevelBuildsItAndShowsTheGameUnderTheCurtain) {
    ASSERT_NE(Ui().Loading, nullptr) << "the curtain is not wired into the scene";
    ShowLevels(5, 3);
    Game().SetGameModel(GameModel::Test);
    Tap(Row(2)->EnterButton->Owner());
    ASSERT_EQ(Sounds(), 1u);
    EXPECT_EQ(Events("sound")[0]["name"], "UIButton");
    const auto cover = Events("curtain");
    ASSERT_EQ(cover.size(), 1u);
    EXPECT_NEAR(cover[0]["duration"].get<double>(), 0.4, 1e-6);
    EXPECT_TRUE(Events("map").empty());  // nothing changes before the curtain is black

    Seconds(0.45);
    EXPECT_EQ(Map().CurLevelId, 3);
    EXPECT_EQ(Map().LevelData, Player().LevelDatas[2]);
    EXPECT_EQ(Game().GameModel, GameModel::Normal);
    EXPECT_EQ(Game().GameState, GameState::Gaming);
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_FALSE(Screen()._isShow);
    EXPECT_TRUE(Shown(*Ui().Game));
    const auto maps = Events("map");
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]["label"], "3/5");
}

}  // namespace
}  // namespace lockstep::test
