// The name dialog as a player meets it: names outside the rule are refused with a toast that says
// the rule, the dialog stays for a correction, and the field shows where typing goes.
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTextField.h"
#include "levels/EditorRun.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep::test {
namespace {

constexpr const char* Rule = "Up to 24 letters, digits, spaces, - or _";

struct NameDialog : EditorRun {
    UICommonTextField& Dialog() { return *Ui().CommonTextField; }
    // Opens the dialog, types `name` and confirms it with the button.
    void Offer(const std::string& name) {
        if (!Dialog().IsShown()) Tap(Screen().CreateButton);
        Dialog().InputField->SetText("");
        GetEngine().GetInput().Text(name);
        Frames(1);
        Tap(Dialog().Button1);
        Frames(1);
    }
};

TEST_F(NameDialog, ANameOutsideTheRuleIsRefusedWithTheRuleAndTheDialogStays) {
    Open();
    for (const char* name : {"Hi!", "Level 😀", "关卡，一", "a/b", "5€"}) {
        const size_t toasts = Events("toast").size();
        Offer(name);
        EXPECT_TRUE(Dialog().IsShown()) << name;
        EXPECT_EQ(Dialog().InputField->GetText(), name) << "kept for a correction";
        ASSERT_EQ(Events("toast").size(), toasts + 1) << name;
        EXPECT_EQ(Events("toast").back()["text"], Rule) << name;
    }
    EXPECT_TRUE(Player().EditorLevelDatas.empty());
    EXPECT_TRUE(Events("input-closed").empty());

    Offer("关卡 2-b_final");
    RunUntil(GetEngine(), [&] { return !Player().EditorLevelDatas.empty(); });
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(Player().EditorLevelDatas.front()->LevelName, "关卡 2-b_final");
}

TEST_F(NameDialog, APasteUnderANameOutsideTheRuleIsRefusedToo) {
    Open();
    GetEngine().GetClipboard().SetText("not a code");
    Tap(Screen().CreateButton);
    GetEngine().GetInput().Text("Twin!");
    Frames(1);
    Tap(Dialog().PasteCodeButton);
    Frames(1);
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Texts("toast"), (std::vector<std::string>{Rule}));
}

TEST_F(NameDialog, TheFieldShowsACaretOnlyWhileItHasTheFocusAndKeepsTheEndInView) {
    Open();
    const Label& text = *Dialog().InputField->TextLabel;
    EXPECT_TRUE(text.KeepEnd);
    EXPECT_FALSE(text.Caret);
    Tap(Screen().CreateButton);
    EXPECT_TRUE(text.Caret);
    Key("Escape");
    Frames(1);
    EXPECT_FALSE(text.Caret);
}

// Every place that shows a level's name cuts it to its space instead of letting it run out.
TEST_F(NameDialog, EveryLabelThatShowsALevelNameEllipsizes) {
    Open();
    Create("Wide");
    EXPECT_TRUE(Screen().LevelName->Ellipsis);
    Tap(Screen().MenuButton);
    EXPECT_TRUE(Screen().LevelScroll->RowAt(0)->FindDescendant("Text")->Get<Label>()->Ellipsis);
    Leave();
    const Node* homeRow = Ui().Home->LevelScroll->RowAt(0);
    ASSERT_NE(homeRow, nullptr);
    EXPECT_TRUE(homeRow->FindDescendant("LevelIdText")->Get<Label>()->Ellipsis);
}

}  // namespace
}  // namespace lockstep::test
