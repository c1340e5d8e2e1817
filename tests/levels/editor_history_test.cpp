// Undo and redo in the editor on a real launch: a drag and a clear each taken back as one step,
// a new paint dropping what could be done again, the keys and the buttons, the dimmed buttons,
// and the question before a clear.
#include <functional>
#include <string>
#include <vector>

#include "game/levels/EditorHistory.h"
#include "game/levels/EditorLevelData.h"
#include "game/ui/UICommonTips.h"
#include "levels/EditorRun.h"
#include "platform/widgets/Image.h"

namespace lockstep::test {
namespace {

using B = BlockType;
using M = MapType;

struct History : EditorRun {
    void SetUp() override {
        EditorRun::SetUp();
        Open();
        Create("abc");
    }
    LevelData& Level() { return *Player().EditorLevelDatas.at(0); }

    // Both maps as digits, one row after another, Black first: from the level's own cells, and
    // from what the grids show. The two must always agree.
    std::string Stored() {
        std::string digits;
        for (M map : {M::Black, M::White})
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 7; ++col)
                    digits += std::to_string(Level().GetFormationCell(map, row, col)->BlockId);
        return digits;
    }
    std::string OnGrids() {
        std::string digits;
        for (M map : {M::Black, M::White})
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 7; ++col)
                    digits += std::to_string(static_cast<int>(Cell(map, row, col).BlockType));
        return digits;
    }
    void ExpectLevel(const std::string& digits) {
        EXPECT_EQ(Stored(), digits);
        EXPECT_EQ(OnGrids(), digits);
    }

    Vec2 Centre(M map, int row, int col) {
        const Vec3 at = Cell(map, row, col).Owner().WorldPosition();
        return {at.x, at.y};
    }
    // Whether the button's icon is lit, as it is when there is a step to take.
    bool Lit(const Button* button) {
        const Node* icon = button->Owner().FindDescendant(button->Owner().Name() + "Icon");
        return icon->Get<Image>()->Tint.a == 1.0f;
    }
    void Undo() { Tap(Screen().UndoButton); }
    void Redo() { Tap(Screen().RedoButton); }
};

const std::string Empty(98, '0');

// The empty level with `type` at the given cells.
std::string With(std::string digits, B type, M map, std::vector<std::pair<int, int>> cells) {
    for (auto [row, col] : cells)
        digits[static_cast<size_t>((map == M::White ? 49 : 0) + row * 7 + col)] =
            static_cast<char>('0' + static_cast<int>(type));
    return digits;
}

TEST_F(History, ADragIsOneStepTakenBackAndDoneAgainWhole) {
    Paint(B::Wall, M::White, 6, 6);
    const std::string before = With(Empty, B::Wall, M::White, {{6, 6}});
    Key("2");
    Drag(Centre(M::Black, 1, 0), Centre(M::Black, 1, 6), 3);
    const std::string painted =
        With(before, B::Road, M::Black, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
    ExpectLevel(painted);

    Undo();
    ExpectLevel(before);
    Redo();
    ExpectLevel(painted);
    Undo();
    Undo();
    ExpectLevel(Empty);
    EXPECT_FALSE(Lit(Screen().UndoButton));
    Redo();
    Redo();
    ExpectLevel(painted);
    EXPECT_FALSE(Lit(Screen().RedoButton));
    EXPECT_EQ(Screen()._curLevelData, Player().EditorLevelDatas[0]);
}

TEST_F(History, AClearAsksFirstAndIsTakenBackWhole) {
    Paint(B::Start, M::Black, 3, 2);
    Paint(B::End, M::White, 3, 3);
    const std::string level =
        With(With(Empty, B::Start, M::Black, {{3, 2}}), B::End, M::White, {{3, 3}});

    // Cancel, the dialog's own close button and Escape each leave the level as it was.
    for (const std::string answer : {"UICommonTips/Button1", "UICommonTips/CloseButton", ""}) {
        SCOPED_TRACE(answer);
        Tap(Screen().ClearButton);
        Frames(1);
        const auto dialog = Events("dialog").back();
        EXPECT_EQ(dialog["tips"], Text(LanguageManager::Clear_Level_Ensure));
        EXPECT_NE(dialog["tips"], "");
        EXPECT_EQ(dialog["text1"], Text(LanguageManager::Cancel));
        EXPECT_EQ(dialog["text2"], Text(LanguageManager::Ok));
        answer.empty() ? Key("Escape") : Tap(answer);
        EXPECT_FALSE(Ui().CommonTips->IsShown());
        ExpectLevel(level);
        EXPECT_TRUE(Shown(Screen()));  // Escape answered the dialog, not the editor
    }
    EXPECT_FALSE(Lit(Screen().RedoButton));

    Clear();
    ExpectLevel(Empty);
    Undo();
    ExpectLevel(level);
    Redo();
    ExpectLevel(Empty);
    // Clearing what is already empty is no step of its own.
    Clear();
    Undo();
    ExpectLevel(level);
}

TEST_F(History, ANewPaintDropsWhatCouldBeDoneAgain) {
    Paint(B::Wall, M::Black, 0, 0);
    Paint(B::Road, M::Black, 0, 1);
    Undo();
    EXPECT_TRUE(Lit(Screen().RedoButton));
    Paint(B::UpRoad, M::White, 5, 5);
    EXPECT_FALSE(Lit(Screen().RedoButton));
    const std::string now =
        With(With(Empty, B::Wall, M::Black, {{0, 0}}), B::UpRoad, M::White, {{5, 5}});
    Redo();
    ExpectLevel(now);
    Undo();
    ExpectLevel(With(Empty, B::Wall, M::Black, {{0, 0}}));
}

TEST_F(History, NothingToTakeBackOrDoAgainChangesNothing) {
    // A refused paint and a paint of what a cell already holds are no steps either.
    Paint(B::Start, M::Black, 0, 0);
    Undo();
    Paint(B::None, M::Black, 0, 0);
    Paint(B::Start, M::Black, 1, 1);
    Paint(B::Start, M::Black, 2, 2);
    const std::string level = With(Empty, B::Start, M::Black, {{1, 1}});
    Undo();
    ExpectLevel(Empty);
    EXPECT_FALSE(Lit(Screen().UndoButton));

    const size_t sounds = Events("sound").size();
    Undo();
    Key("Ctrl+Z");
    ExpectLevel(Empty);
    Redo();
    Redo();
    Key("Ctrl+Y");
    ExpectLevel(level);
    // Only the one redo that did something answered with a sound.
    EXPECT_EQ(Events("sound").size(), sounds + 1);
    EXPECT_TRUE(Lit(Screen().UndoButton));
    EXPECT_FALSE(Lit(Screen().RedoButton));
}

TEST_F(History, TheKeysAndTheButtonsTakeBackAndDoAgain) {
    struct Way {
        const char* what;
        std::function<void(History&)> undo, redo;
    };
    const auto key = [](const char* name) { return [name](History& h) { h.Key(name); }; };
    const Way ways[] = {
        {"buttons", &History::Undo, &History::Redo},
        {"Ctrl+Z and Ctrl+Y", key("Ctrl+Z"), key("Ctrl+Y")},
        {"Ctrl+Z and Shift+Ctrl+Z", key("Ctrl+Z"), key("Shift+Ctrl+Z")},
    };
    int col = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const std::string before = Stored();
        Paint(B::Wall, M::White, 0, col++);
        const std::string after = Stored();
        way.undo(*this);
        ExpectLevel(before);
        way.redo(*this);
        ExpectLevel(after);
    }
    // Z alone and Y alone are no chords: they neither take back nor pick a tool.
    const std::string now = Stored();
    Key("Z");
    Key("Y");
    ExpectLevel(now);
}

TEST_F(History, KeysWaitWhileTheLevelPanelIsOpen) {
    Paint(B::Wall, M::Black, 0, 0);
    Tap(Screen().MenuButton);
    Key("Ctrl+Z");
    ExpectLevel(With(Empty, B::Wall, M::Black, {{0, 0}}));
}

TEST_F(History, AStepBringsBackWhetherTheLevelWasPassed) {
    PaintSolvable();
    PlayAndWin();
    Tap("UICommonTips/Button1");  // back to the editor
    Seconds(0.9);
    ASSERT_TRUE(Shown(Screen()));
    ASSERT_TRUE(Level().Runnable);
    // Back from the test play on the same level, its steps are still there.
    EXPECT_TRUE(Lit(Screen().UndoButton));

    Paint(B::Wall, M::Black, 0, 0);
    EXPECT_FALSE(Level().Runnable);
    Undo();
    EXPECT_TRUE(Level().Runnable);
    Redo();
    EXPECT_FALSE(Level().Runnable);
}

TEST_F(History, AnotherLevelStartsWithNoSteps) {
    Paint(B::Wall, M::Black, 0, 0);
    Create("def");
    EXPECT_FALSE(Lit(Screen().UndoButton));
    Undo();
    EXPECT_EQ(Stored(), With(Empty, B::Wall, M::Black, {{0, 0}}));  // the first level, untouched
    EXPECT_EQ(OnGrids(), Empty);                                    // the new one on the grids

    // Back to the first: its steps belonged to it and are gone too.
    Tap(Screen().MenuButton);
    Screen().OnEditorLevelItemClick(0);
    EXPECT_FALSE(Lit(Screen().UndoButton));
    Undo();
    ExpectLevel(With(Empty, B::Wall, M::Black, {{0, 0}}));
}

// The bound on the steps kept, on a level alone.
TEST(EditorHistoryAlone, KeepsTheLastHundredSteps) {
    LevelRef level = EditorLevelData("x").LevelData;
    EditorHistory history;
    const auto paint = [&](int n) {
        history.Open(*level);
        level->GetFormationCell(M::Black, n / 7 % 7, n % 7)->BlockId = 1 + n / 49;
        history.Changed(*level);
    };
    for (int n = 0; n < static_cast<int>(EditorHistory::Limit) + 5; ++n) paint(n);
    int undone = 0;
    while (history.Undo(*level)) ++undone;
    EXPECT_EQ(undone, static_cast<int>(EditorHistory::Limit));
    // The five oldest paints stay: they can no longer be taken back.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(level->GetFormationCell(M::Black, 0, n)->BlockId, n < 5 ? 1 : 0) << n;
}

}  // namespace
}  // namespace lockstep::test
