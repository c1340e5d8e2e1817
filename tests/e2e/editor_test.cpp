// A level made in the editor, from its name to the home list of the next launch: created, painted,
// test-played and won, sent, approved by the operator, and published.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// Both pieces one step left of their End; one step right wins.
constexpr const char* MakeAndSend = R"(wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/CreateButton
type Bridge
click UICommonTextField/Button1
wait 0.2
key 3
click UIEditorLevel/BlackContent/#24
click UIEditorLevel/WhiteContent/#24
key 4
click UIEditorLevel/BlackContent/#25
click UIEditorLevel/WhiteContent/#25
click UIEditorLevel/PlayButton
wait 1
key Right
wait 0.5
click UICommonTips/Button2
wait 0.5
quit
)";

TEST(Editor, ASentLevelOnceApprovedEndsTheHomeListOfTheNextLaunch) {
    const Outcome made = RunGame(MakeAndSend);
    ASSERT_EQ(made.status, 0) << made.errors;
    EXPECT_EQ(made.Events("editor-level").back()["title"], "1-Bridge");
    EXPECT_EQ(made.Events("paint").size(), 4u);
    EXPECT_EQ(made.Events("dialog").back()["text2"], "Send");
    EXPECT_EQ(made.Events("toast").back()["text"], "Thank you. Please wait for approval");
    const auto screens = made.Events("screen");
    ASSERT_GE(screens.size(), 2u);
    // Back in the editor, the game screen hidden behind it.
    const auto& editor = screens[screens.size() - 2];
    EXPECT_EQ(editor["name"], "UIEditorLevel");
    EXPECT_EQ(editor["shown"], true);
    EXPECT_EQ(screens.back()["name"], "UIGame");
    EXPECT_EQ(screens.back()["shown"], false);
    EXPECT_TRUE(made.Events("error").empty()) << made.errors;

    const std::string pending = Admin("pending");
    EXPECT_NE(pending.find("\tBridge\t7x7\t"), std::string::npos) << pending;
    EXPECT_EQ(pending.find('\n'), pending.size() - 1) << "one level waits: " << pending;
    Admin("approve " + pending.substr(0, pending.find('\t')));
    EXPECT_EQ(Admin("pending"), "");

    const Outcome next = RunGame("wait 2.2\nclick-row UIHome/LevelScroll " +
                                     std::to_string(ShippedLevels) + " EnterButton\nquit\n",
                                 "", Launch::Again);
    ASSERT_EQ(next.status, 0) << next.errors;
    std::string last;
    int rows = 0;
    for (const auto& row : next.Events("row")) {
        rows = std::max(rows, row["index"].get<int>() + 1);
        if (row["index"] == ShippedLevels) last = row["text"];
    }
    EXPECT_EQ(last, std::to_string(ShippedLevels + 1) + "-Bridge");
    EXPECT_EQ(rows, ShippedLevels + 1);
}

// Quitting with the editor open still stores what was painted: the next launch plays it.
TEST(Editor, QuitWhileEditingKeepsThePaint) {
    const Outcome painted = RunGame(R"(wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/CreateButton
type Kept
click UICommonTextField/Button1
wait 0.2
key 3
click UIEditorLevel/BlackContent/#24
click UIEditorLevel/WhiteContent/#10
quit
)");
    ASSERT_EQ(painted.status, 0) << painted.errors;
    ASSERT_EQ(painted.Events("paint").size(), 2u);

    const Outcome next = RunGame(R"(wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/PlayButton
wait 1
quit
)",
                                 "", Launch::Again);
    ASSERT_EQ(next.status, 0) << next.errors;
    std::vector<std::string> placed;
    for (const auto& hero : next.Events("hero"))
        placed.push_back(hero["map"].get<std::string>() + " " + hero["row"].dump() + "," +
                         hero["col"].dump());
    EXPECT_EQ(placed, (std::vector<std::string>{"Black 3,3", "White 1,3"}));
}

}  // namespace
}  // namespace lockstep::e2e
