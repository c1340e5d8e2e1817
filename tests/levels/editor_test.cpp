// The level editor as a screen on a real launch: opening it, creating levels through the name
// dialog, the level panel, and leaving it with the save of every own level.
#include <algorithm>

#include "game/levels/UIHome.h"
#include "game/ui/UICommonTextField.h"
#include "levels/EditorRun.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

// Adds to the editor run what these tests count in the launch's trace and backend calls. Both
// records grow for as long as a launch lives, so a test that wants the effect of one step takes a
// count before it and compares afterwards.
struct Editor : EditorRun {
    // Opens the level panel through its button and returns the row texts traced during that tap,
    // in order. The panel is left open, so a caller can go on to press a row or close it.
    std::vector<std::string> PanelRows() {
        const size_t before = Events("row").size();
        Tap(Screen().MenuButton);
        std::vector<std::string> rows;
        const auto all = Events("row");
        // Starting at the earlier count skips rows traced by previous openings; the list name
        // keeps out rows that belong to other lists.
        for (size_t i = before; i < all.size(); ++i)
            if (all[i]["list"] == "UIEditorLevel") rows.push_back(all[i]["text"]);
        return rows;
    }
    // How many times the curtain has started to cover since launch; opening the editor from home
    // accounts for one.
    size_t Covers() {
        const auto phases = Texts("curtain", "phase");
        return static_cast<size_t>(std::count(phases.begin(), phases.end(), "cover"));
    }
    // Level saves since launch, whichever level they were for.
    size_t Saves() {
        const auto calls = launch->Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), "save LevelData"));
    }
};

TEST_F(Editor, TheHomeButtonOpensItUnderTheCurtain) {
    // Tapped directly instead of through Open(), which would run past the moment when the curtain
    // is closing and the editor is not shown yet.
    Tap("UIHome/EditorLevelButton");
    EXPECT_EQ(Texts("sound", "name"), (std::vector<std::string>{"UIButton"}));
    ASSERT_EQ(Covers(), 1u);
    EXPECT_EQ(Events("curtain")[0]["duration"], 0.4);
    EXPECT_FALSE(Shown(Screen()));
    // Just longer than the 0.4 s the curtain reported, so the screens have changed places behind
    // it.
    Seconds(0.45);
    EXPECT_TRUE(Shown(Screen()));
    EXPECT_TRUE(Screen()._isShow);
    EXPECT_FALSE(Shown(*Ui().Home));
}

TEST_F(Editor, AFirstLevelIsRowOneTitledOneWithTwoEmptyGridsAndAPrivateRecord) {
    Open();
    // With no own level there is no title and the grids have no cells at all; the first creation
    // builds them.
    EXPECT_EQ(Screen().LevelName->GetText(), "");
    EXPECT_TRUE(Screen()._blackMap.empty());
    Create("abc");

    const auto dialog = Events("input-dialog");
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0]["placeholder"], Text(LanguageManager::Named_Tips));
    EXPECT_EQ(dialog[0]["tips"], Text(LanguageManager::Input_Tips));
    EXPECT_EQ(dialog[0]["button"], Text(LanguageManager::Ok));
    EXPECT_EQ(Screen()._curLevelIndex, 0);
    EXPECT_EQ(Screen().LevelName->GetText(), "1-abc");
    EXPECT_EQ(Events("editor-level").back()["title"], "1-abc");
    for (MapType map : {MapType::Black, MapType::White}) {
        const auto& cells = map == MapType::Black ? Screen()._blackMap : Screen()._whiteMap;
        ASSERT_EQ(cells.size(), 49u);
        const char* gap = map == MapType::Black ? "Black_Gap" : "White_Gap";
        for (const EditorBlock* cell : cells) {
            EXPECT_EQ(cell->BlockType, BlockType::None);
            EXPECT_EQ(cell->_image->Tint, (Color{1, 1, 1, 1}));
            EXPECT_EQ(cell->_image->Sprite, gap);
            EXPECT_EQ(cell->Name->GetText(), "");
        }
    }
    // The number in a title or row is the index plus one, so index 0 reads "1-abc".
    EXPECT_EQ(PanelRows(), (std::vector<std::string>{"1-abc"}));

    const CloudObject record = Own(0);
    EXPECT_EQ(record.Get("levelName"), "abc");
    EXPECT_EQ(record.Get("row"), 7);
    EXPECT_EQ(record.Get("col"), 7);
    EXPECT_EQ(record.Get("public"), false);
    EXPECT_EQ(record.Get("runnable"), false);
    EXPECT_EQ(record.Get("checked"), false);
    // Map1 first, row by row, each cell at its own place.
    for (const char* map : {"map1", "map2"}) {
        const auto cells = record.Get(map);
        ASSERT_EQ(cells.size(), 49u);
        // The stored map is one flat list: entry 16, for example, must say row 16 / 7 = 2 and
        // column 16 % 7 = 2.
        for (int i = 0; i < 49; ++i) {
            EXPECT_EQ(cells[i]["RowIndex"], i / 7);
            EXPECT_EQ(cells[i]["ColIndex"], i % 7);
            EXPECT_EQ(cells[i]["BlockId"], 0);
        }
    }
}

TEST_F(Editor, AFourthLevelBecomesCurrentWithIndexThree) {
    Open();
    for (const char* name : {"a", "b", "c", "d"}) Create(name);
    EXPECT_EQ(Screen()._curLevelIndex, 3);
    EXPECT_EQ(Screen()._curLevelData, Player().EditorLevelDatas[3]);
    EXPECT_EQ(Screen().LevelName->GetText(), "4-d");
    EXPECT_EQ(PanelRows(), (std::vector<std::string>{"1-a", "2-b", "3-c", "4-d"}));
    // Four levels, and still one cell a position.
    EXPECT_EQ(Screen()._blackMap.size(), 49u);
}

TEST_F(Editor, ThePanelOpensARowAndItsMaskOnlyClosesIt) {
    Open();
    for (const char* name : {"a", "b", "c"}) Create(name);
    PanelRows();
    ASSERT_TRUE(Screen().IsLevelsShown());
    // Rows count from 0, so this is the second level, "2-b".
    Tap(*Screen().LevelScroll->RowAt(1));
    EXPECT_FALSE(Screen().IsLevelsShown());
    EXPECT_EQ(Screen()._curLevelIndex, 1);
    EXPECT_EQ(Screen().LevelName->GetText(), "2-b");

    PanelRows();
    // A press beside the panel lands on the mask.
    GetEngine().GetInput().PointerDown({0, -600});
    Frames(1);
    GetEngine().GetInput().PointerUp({0, -600});
    Frames(1);
    EXPECT_FALSE(Screen().IsLevelsShown());
    EXPECT_EQ(Screen().LevelName->GetText(), "2-b");
    // So does its close button.
    PanelRows();
    Tap("UIEditorLevel/LevelsCloseButton");
    EXPECT_FALSE(Screen().IsLevelsShown());
    EXPECT_EQ(Screen().LevelName->GetText(), "2-b");
}

TEST_F(Editor, ShowingItAgainReloadsTheLastChosenLevelWithItsPaint) {
    Open();
    for (const char* name : {"a", "b", "c"}) Create(name);
    PanelRows();
    Tap(*Screen().LevelScroll->RowAt(1));
    Paint(BlockType::Wall, MapType::Black, 2, 2);
    // Taken after the creations and the paint, so that only the saves made by leaving are
    // compared.
    const size_t saves = Saves();
    Leave();
    EXPECT_TRUE(Shown(*Ui().Home));
    EXPECT_FALSE(Shown(Screen()));
    EXPECT_EQ(Game().GameState, GameState::Ready);
    // One save of all three own levels.
    EXPECT_EQ(Saves(), saves + 3);
    // Row 2, column 2 is entry 2 * 7 + 2 = 16 of the flat map, and a painted wall is stored as 1.
    EXPECT_EQ(Own(1).Get("map1")[2 * 7 + 2]["BlockId"], 1);

    // The same launch goes on, so the editor must come back to index 1, the level last picked, and
    // not to the first or the newest.
    Open();
    EXPECT_EQ(Screen().LevelName->GetText(), "2-b");
    EXPECT_EQ(Events("editor-level").back()["index"], 1);
    EXPECT_EQ(Cell(MapType::Black, 2, 2).BlockType, BlockType::Wall);
}

// Neither level is touched after its creation, so two more saves show that leaving does not look
// for changes first.
TEST_F(Editor, LeavingSavesEveryOwnLevelEvenUnchanged) {
    Open();
    Create("a");
    Create("b");
    const size_t saves = Saves();
    Leave();
    EXPECT_EQ(Saves(), saves + 2);
    EXPECT_EQ(Events("sound").back()["name"], "UIButton");
}

TEST_F(Editor, ANameDialogClosedOrConfirmedEmptyCreatesNothing) {
    Open();
    UICommonTextField& dialog = *Ui().CommonTextField;
    Tap(Screen().CreateButton);
    Tap(dialog.Button1);  // empty: the dialog stays
    EXPECT_TRUE(dialog.IsShown());
    Tap(dialog.CloseButton);
    EXPECT_FALSE(dialog.IsShown());
    Tap(Screen().CreateButton);
    Key("Escape");  // closes the dialog only: the editor stays
    EXPECT_FALSE(dialog.IsShown());
    // Longer than the 0.9 s that Leave() allows for a change of screen: had Escape reached the
    // editor as well, home would be showing by now.
    Seconds(1);
    EXPECT_TRUE(Shown(Screen()));
    EXPECT_TRUE(Player().EditorLevelDatas.empty());
    EXPECT_EQ(Screen().LevelName->GetText(), "");
    EXPECT_TRUE(Events("editor-level").empty());
}

TEST_F(Editor, ALongNameStopsAtTheLimitAndIsShownCutToItsPlace) {
    Open();
    // The leading spaces are kept and count towards the limit, which is why two fewer letters fit.
    // The limit is reached among the W's, so nothing after them gets in.
    Create("  " + std::string(300, 'W') + " 名字 ");
    const std::string name = "  " + std::string(MaxLevelNameLength - 2, 'W');
    EXPECT_EQ(Own(0).Get("levelName"), name);
    EXPECT_EQ(Screen().LevelName->GetText(), "1-" + name);
    // The label still holds the whole name; the ellipsis only affects how it is drawn, so the text
    // checks above see no cut.
    EXPECT_TRUE(Screen().LevelName->Ellipsis);
    EXPECT_EQ(PanelRows(), (std::vector<std::string>{"1-" + name}));
    const Node* row = Screen().LevelScroll->RowAt(0);
    EXPECT_TRUE(row->FindDescendant("Text")->Get<Label>()->Ellipsis);
}

TEST_F(Editor, ACreationTheServerRefusesAddsNothing) {
    // The refused save is logged as an error, which TearDown would otherwise report as a failure.
    ExpectNoErrors = false;
    Open();
    Create("a");
    // The fault is on saving the user, not the level, and the new level must still not appear
    // among the player's own.
    launch->faulty.Faults = {{"save _User", {1, 1}}};
    // Create() is no use here: it runs until the player has one more level, which a refused
    // creation never brings. These are its steps with a fixed wait instead.
    Tap(Screen().CreateButton);
    GetEngine().GetInput().Text("b");
    Frames(1);
    Tap("UICommonTextField/Button1");
    Seconds(0.5);
    EXPECT_EQ(Player().EditorLevelDatas.size(), 1u);
    EXPECT_EQ(Screen().LevelName->GetText(), "1-a");
    EXPECT_EQ(Events("error").size(), 1u);
}

TEST_F(Editor, PlayWithoutALevelOnlyTellsToCreateOne) {
    Open();
    // Counts every backend call, not just saves, so the two taps must not reach the store in any
    // way.
    const size_t saves = launch->Calls().size();
    Tap(Screen().PlayButton);
    Tap(Screen().ClearButton);
    // Two buttons were pressed but only one toast is expected between them.
    EXPECT_EQ(Texts("toast"), (std::vector<std::string>{Text(LanguageManager::Create_Map_First)}));
    EXPECT_EQ(Covers(), 1u);  // the one that opened the editor
    EXPECT_EQ(launch->Calls().size(), saves);
    EXPECT_EQ(Game().GameModel, GameModel::Normal);
    EXPECT_TRUE(Shown(Screen()));
}

}  // namespace
}  // namespace lockstep::test
