// A level the boards cannot take, entered from the home list or reached as the next level: the
// curtain lifts on the home screen with a toast that says what is wrong, and the game goes on.
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIHome.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

using L = LanguageManager;

// Both pieces one step right of their goals.
LevelRef Good() {
    return MakeLevel({"SE"}, {"SE"}, "good");
}

LevelRef Square(int size) {
    std::vector<std::string> rows(static_cast<size_t>(size), std::string(size, '.'));
    if (size > 0) rows[0][0] = 'S';
    return MakeLevel(rows, rows, "square");
}

// One row of three positions of which the last was never filled on the White board.
LevelRef Holey() {
    LevelRef level = MakeLevel({"S.E"}, {"S.E"}, "holey");
    LevelRef holey = std::make_shared<LevelData>();
    holey->LevelName = level->LevelName;
    holey->Row = 1;
    holey->Col = 3;
    for (int c = 0; c < 3; ++c)
        holey->AddMapCell(MapType::Black, 0, c, level->GetFormationCell(MapType::Black, 0, c));
    for (int c = 0; c < 2; ++c)
        holey->AddMapCell(MapType::White, 0, c, level->GetFormationCell(MapType::White, 0, c));
    return holey;
}

LevelRef UnknownKind() {
    LevelRef level = MakeLevel({"S.E"}, {"S.E"}, "kind");
    level->GetFormationCell(MapType::White, 0, 1)->BlockId = 9;
    return level;
}

struct Unbuildable : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    bool Shown(UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }
    void SetUp() override {
        GameFixture::SetUp();
        engine.Errors().Quiet = true;
    }
    void ShowLevels(std::vector<LevelRef> levels) {
        Player().LevelDatas = std::move(levels);
        Player().UnlockLevelId = static_cast<int>(Player().LevelDatas.size());
        Ui().Home->Show();
        Frames(1);
    }
    void Enter(int index) {
        Ui().Home->LevelScroll->RowAt(index)->Get<LevelItem>()->EnterButton->Click();
        Seconds(0.9);
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (const auto& e : Events("toast")) texts.push_back(e["text"]);
        return texts;
    }
    // The player is on the home screen, told why, with nothing of the level left in play.
    void ExpectBackHome(int text) {
        EXPECT_EQ(Events("curtain").back()["phase"], "clear");
        EXPECT_FALSE(Shown(*Ui().Loading));
        EXPECT_TRUE(Shown(*Ui().Home));
        EXPECT_FALSE(Shown(*Ui().Game));
        EXPECT_EQ(Game().GameState, GameState::Ready);
        EXPECT_EQ(Toasts(), std::vector<std::string>{Text(text)});
        EXPECT_EQ(engine.Errors().Messages().size(), errors + 1);
    }
    size_t errors = 0;  // in the log before the level was entered
};

TEST_F(Unbuildable, EnteringItLeadsBackHomeWithAToastThatNamesTheProblem) {
    struct Case {
        const char* what;
        LevelRef level;
        int text;
    };
    const std::vector<Case> cases{
        {"8 x 8", Square(8), L::Level_Wrong_Size},
        {"100 x 100", Square(100), L::Level_Wrong_Size},
        {"no rows", Square(0), L::Level_Wrong_Size},
        {"a position never filled", Holey(), L::Level_Damaged},
        {"a kind that is no block", UnknownKind(), L::Level_Damaged},
        {"no Start on the White board", MakeLevel({"S.E"}, {"..E"}), L::Level_No_Start},
        {"no Start on the Black board", MakeLevel({"..E"}, {"S.E"}), L::Level_No_Start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors = engine.Errors().Messages().size();
        trace.str("");
        ShowLevels({Good(), c.level});
        Enter(1);
        ExpectBackHome(c.text);
        EXPECT_TRUE(Events("map").empty());

        // The home screen works as before: the next level entered is played.
        Enter(0);
        EXPECT_EQ(Game().GameState, GameState::Gaming);
        EXPECT_TRUE(Shown(*Ui().Game));
        Game().LeaveLevel();
    }
}

TEST_F(Unbuildable, ANextLevelThatCannotBeBuiltLeadsBackHomeWithItUnlocked) {
    ShowLevels({Good(), Square(8), Good()});
    Player().UnlockLevelId = 1;
    Enter(0);
    Game().HeroMove(MoveDirection::Right);
    Seconds(2.0);
    ExpectBackHome(L::Level_Wrong_Size);
    EXPECT_EQ(Player().UnlockLevelId, 2);
    EXPECT_FALSE(Map().BlackHero->Owner().ActiveSelf());
}

}  // namespace
}  // namespace lockstep::test
