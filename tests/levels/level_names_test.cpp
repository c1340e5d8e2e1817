// The published levels' names as a player reads them: in Chinese where a level has a Chinese
// name and the game speaks Chinese, else the name; a language picked in the settings renames the
// home rows beneath at once.
#include <string>
#include <vector>

#include "core/Fixture.h"
#include "game/core/LanguageManager.h"
#include "game/core/UIManager.h"
#include "game/levels/EditorLevelItem.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIEditorLevel.h"
#include "game/levels/UIHome.h"
#include "game/ui/UISetting.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

using Choice = LanguageManager::Choice;
using Names = std::vector<std::string>;

// Two published levels, one with a Chinese name and one without, are read back as the texts of the
// rows in the home list and in the editor's panel. Each test picks a language through the real
// LanguageManager and compares whole lists, so the number before the name is checked along with
// it. The home list is read after a fresh Show in one test and, in the other, without one, after a
// change made in the settings.
struct LevelNames : GameFixture {
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    LanguageManager& Texts() { return *Managers::Instance()->LanguageManager; }

    // "Steps" has a Chinese name, "Gaps" none.
    void SetUp() override {
        GameFixture::SetUp();
        Player().LevelDatas.clear();
        for (const auto& [name, nameZh] : {std::pair{"Steps", "台阶"}, std::pair{"Gaps", ""}}) {
            auto level = MakeLevel({"S.E"}, {"S.E"}, name);
            level->LevelNameZh = nameZh;
            Player().LevelDatas.push_back(level);
        }
        // Both levels are open, so neither home row is a locked one.
        Player().UnlockLevelId = 2;
    }
    Names HomeRows() {
        Names rows;
        RecyclingList& list = *Ui().Home->LevelScroll;
        // Only bound rows are collected. Two rows fit in view, so the result is the whole list, in
        // order.
        for (int i = 0; i < list.Count(); ++i)
            if (Node* row = list.RowAt(i))
                rows.push_back(row->Get<LevelItem>()->LevelIdText->GetText());
        return rows;
    }
    Names EditorRows() {
        Names rows;
        RecyclingList& list = *Ui().EditorLevel->LevelScroll;
        for (int i = 0; i < list.Count(); ++i)
            if (Node* row = list.RowAt(i))
                rows.push_back(row->Get<EditorLevelItem>()->Text->GetText());
        return rows;
    }
    // An error in the trace does not fail a test by itself, so it is looked for after each one.
    void TearDown() override {
        EXPECT_TRUE(Events("error").empty()) << trace.str();
        GameFixture::TearDown();
    }
};

TEST_F(LevelNames, ListsShowTheChineseNameInChineseAndTheNameOtherwise) {
    struct Case {
        Choice choice;
        Names home;
        Names editor;
    };
    const Case cases[] = {
        {Choice::Chinese, {"1-台阶", "2-Gaps"}, {"1-台阶", "2-Gaps"}},
        {Choice::English, {"1-Steps", "2-Gaps"}, {"1-Steps", "2-Gaps"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Texts().ChoiceName(c.choice));
        // The language is chosen before Show and before the panel opens, so this test covers rows
        // built in that language; renaming rows already on screen is the next test's.
        Texts().SetChoice(c.choice);
        Ui().Home->Show();
        Frames(1);
        EXPECT_EQ(HomeRows(), c.home);
        // The editor's panel of published levels.
        UIEditorLevel& editor = *Ui().EditorLevel;
        // Set before OpLevelScroll, so that the panel lists the published levels rather than the
        // player's own.
        editor._levelType = UIEditorLevel::LevelType::Server;
        editor.OpLevelScroll();
        Frames(1);
        EXPECT_EQ(EditorRows(), c.editor);
        editor.LevelsMaskClick();
    }
}

TEST_F(LevelNames, PickingChineseInTheSettingsRenamesTheHomeRowsAtOnce) {
    // A fixed starting point: LanguageClick moves on from the current choice, so the result
    // depends on it.
    Texts().SetChoice(Choice::English);
    Ui().Home->Show();
    Ui().Setting->SetActive(true);
    Frames(1);
    ASSERT_EQ(HomeRows(), (Names{"1-Steps", "2-Gaps"}));
    // English is followed by Chinese.
    Ui().Setting->LanguageClick();
    Frames(1);
    // Checked first, since the names below mean something only if the click really arrived at
    // Chinese. Show is not called again, so the new names come from the language change alone.
    ASSERT_EQ(Texts().GetChoice(), Choice::Chinese);
    EXPECT_EQ(HomeRows(), (Names{"1-台阶", "2-Gaps"}));
}

}  // namespace
}  // namespace lockstep::test
