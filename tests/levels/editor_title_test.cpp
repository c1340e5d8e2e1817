// The editor's title numbers the level shown as its row in the level panel does, however it got
// onto the grids: created, chosen from the panel, or shown again after leaving.
#include "levels/EditorRun.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

struct EditorTitle : EditorRun {
    std::string Title() { return Screen().LevelName->GetText(); }
    // The text of the panel's row `index`, the panel closed again.
    std::string Row(int index) {
        Tap(Screen().MenuButton);
        const Node* row = Screen().LevelScroll->RowAt(index);
        std::string text = row->FindDescendant("Text")->Get<Label>()->GetText();
        Tap("UIEditorLevel/LevelsCloseButton");
        return text;
    }
};

TEST_F(EditorTitle, ItIsTheTextOfTheLevelsRowInThePanel) {
    Open();
    for (const char* name : {"a", "b", "c"}) {
        Create(name);
        EXPECT_EQ(Title(), Row(Screen()._curLevelIndex)) << name;
    }
    EXPECT_EQ(Title(), "3-c");
    for (int index : {0, 2, 1}) {
        Tap(Screen().MenuButton);
        Tap(*Screen().LevelScroll->RowAt(index));
        EXPECT_EQ(Title(), Row(index)) << index;
        EXPECT_EQ(Events("editor-level").back()["title"], Title());
    }
    Leave();
    Open();
    EXPECT_EQ(Title(), "2-b");
}

}  // namespace
}  // namespace lockstep::test
