// The editor's solver line on a real launch: after every change of the level shown it tells the
// par or the first thing to mend, and Play refuses a level the game could place no piece on.
#include "game/ui/UIPopTips.h"
#include "levels/EditorRun.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

using B = BlockType;
using M = MapType;
using L = LanguageManager;

struct SolverLine : EditorRun {
    void SetUp() override {
        EditorRun::SetUp();
        Open();
        Create("abc");
    }
    std::string Shown() { return Screen().SolverLabel->GetText(); }
    // The solver's last word, which the line must show.
    nlohmann::json Last() const { return Events("solvable").back(); }
    void ExpectReason(int text) {
        EXPECT_EQ(Last()["par"], nullptr);
        EXPECT_EQ(Last()["reason"], Text(text));
        EXPECT_EQ(Shown(), Text(text));
    }
    void ExpectPar(int par, const std::string& text) {
        EXPECT_EQ(Last()["par"], par);
        EXPECT_EQ(Last()["reason"], text);
        EXPECT_EQ(Shown(), text);
    }
};

TEST_F(SolverLine, EachPaintTellsTheNextThingToMendUntilThePar) {
    ExpectReason(L::Black_No_Start);
    struct Step {
        B tool;
        M map;
        int row, col;
        int reason;  // 0: solvable, in `par` moves
        int par;
    };
    const Step steps[] = {
        {B::Start, M::Black, 3, 2, L::Black_No_End, 0},
        {B::End, M::White, 3, 4, L::Black_No_End, 0},
        {B::End, M::Black, 3, 3, L::White_No_Start, 0},
        {B::Start, M::White, 3, 2, L::No_Winning_Swipes, 0},  // White falls into the gap
        {B::Road, M::White, 3, 3, L::No_Winning_Swipes, 0},   // Black is home a step early
        {B::Road, M::Black, 3, 4, L::No_Winning_Swipes, 0},
        {B::End, M::Black, 3, 4, L::No_Winning_Swipes, 0},  // refused: a second End
        {B::Road, M::Black, 3, 3, L::Black_No_End, 0},
        {B::End, M::Black, 3, 4, 0, 2},
        {B::Start, M::Black, 3, 2, 0, 2},  // the same tool again: no change
        {B::Start, M::White, 3, 3, 0, 2},  // refused: a second Start
        {B::Road, M::White, 3, 2, L::White_No_Start, 0},
        {B::Start, M::White, 3, 3, L::No_Winning_Swipes, 0},  // White is home a step early
        {B::Road, M::Black, 3, 2, L::Black_No_Start, 0},
        {B::Start, M::Black, 3, 3, 0, 1},
    };
    for (const Step& step : steps) {
        const size_t paints = Events("paint").size();
        const size_t checks = Events("solvable").size();
        Paint(step.tool, step.map, step.row, step.col);
        SCOPED_TRACE(::testing::Message() << NameOf(step.tool) << " on " << NameOf(step.map)
                                          << " at " << step.row << "," << step.col);
        // One check for each accepted paint, none for a refused one or no change.
        EXPECT_EQ(Events("solvable").size() - checks, Events("paint").size() - paints);
        if (step.reason) ExpectReason(step.reason);
        if (!step.reason)
            ExpectPar(step.par, step.par == 1
                                    ? Text(L::Solvable_In_One)
                                    : "Solvable in " + std::to_string(step.par) + " moves");
    }
}

TEST_F(SolverLine, AClearAndALoadAreCheckedOnceEach) {
    PaintSolvable();
    ExpectPar(1, Text(L::Solvable_In_One));
    size_t checks = Events("solvable").size();
    Clear();
    EXPECT_EQ(Events("solvable").size(), checks + 1);
    ExpectReason(L::Black_No_Start);

    PaintSolvable();
    Create("def");
    ExpectReason(L::Black_No_Start);
    checks = Events("solvable").size();
    Tap(Screen().MenuButton);
    Tap(*Screen().LevelScroll->RowAt(0));
    EXPECT_EQ(Events("solvable").size(), checks + 1);
    ExpectPar(1, Text(L::Solvable_In_One));
}

TEST_F(SolverLine, PlayOnAMapWithoutAStartTellsWhichAndStaysInTheEditor) {
    struct Case {
        const char* what;
        std::vector<std::pair<M, B>> starts;  // painted before Play
        int toast;
    };
    const Case cases[] = {
        {"a blank level", {}, L::Black_No_Start},
        {"Black's Start only", {{M::Black, B::Start}}, L::White_No_Start},
        {"White's Start only", {{M::Black, B::None}, {M::White, B::Start}}, L::Black_No_Start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [map, tool] : c.starts) Paint(tool, map, 3, 3);
        const size_t toasts = Events("toast").size();
        const size_t covers = Events("curtain").size();
        const auto calls = launch->Calls().size();
        Tap(Screen().PlayButton);
        EXPECT_EQ(Events("sound").back()["name"], "UIButton");
        Seconds(0.9);
        ASSERT_EQ(Events("toast").size(), toasts + 1);
        EXPECT_EQ(Events("toast").back()["text"], Text(c.toast));
        EXPECT_EQ(Events("curtain").size(), covers);
        EXPECT_EQ(launch->Calls().size(), calls);  // nothing saved for a play that never began
        EXPECT_TRUE(EditorRun::Shown(Screen()));
        EXPECT_FALSE(EditorRun::Shown(*Ui().Game));
        EXPECT_TRUE(Events("map").empty());
    }
    // Once both maps have a Start the play goes ahead, winnable or not.
    Paint(B::Start, M::Black, 3, 2);
    Tap(Screen().PlayButton);
    Seconds(0.9);
    EXPECT_TRUE(EditorRun::Shown(*Ui().Game));
    EXPECT_EQ(Game().GameModel, GameModel::Test);
}

TEST_F(SolverLine, ThePlayersLanguageFillsInThePar) {
    Managers::Instance()->LanguageManager->SetChoice(LanguageManager::Choice::Chinese);
    Paint(B::Start, M::Black, 3, 2);
    EXPECT_EQ(Shown(), "黑色地图还没有终点");
    for (M map : {M::Black, M::White}) Paint(B::End, map, 3, 4);
    Paint(B::Start, M::White, 3, 2);
    Paint(B::Road, M::Black, 3, 3);
    Paint(B::Road, M::White, 3, 3);
    EXPECT_EQ(Shown(), "最少 2 步即可过关");
}

}  // namespace
}  // namespace lockstep::test
