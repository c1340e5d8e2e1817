// A level's code goes from the editor to the clipboard and back into a new own level, and the
// operator's tools read and write the same codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// One level with a Start on the Black map and an End on the White one, copied, then pasted
// under a name and once more without one.
constexpr const char* CopyAndPaste = R"(wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/CreateButton
type Bridge
click UICommonTextField/Button1
wait 0.2
key 3
click UIEditorLevel/BlackContent/#24
key 4
click UIEditorLevel/WhiteContent/#25
click UIEditorLevel/CopyCodeButton
wait 0.2
click UIEditorLevel/CreateButton
type Twin
click UICommonTextField/PasteCodeButton
wait 0.5
click UIEditorLevel/CopyCodeButton
wait 0.2
click UIEditorLevel/CreateButton
click UICommonTextField/PasteCodeButton
wait 0.5
quit
)";

TEST(ShareCode, ACopiedLevelPastesAsANewOwnLevel) {
    const Outcome run = RunGame(CopyAndPaste);
    ASSERT_EQ(run.status, 0) << run.errors;
    const auto codes = run.Events("code");
    ASSERT_EQ(codes.size(), 2u);
    const std::string code = codes[0]["text"];
    EXPECT_TRUE(code.starts_with("LS1-77")) << code;
    // The pasted level holds the same cells, so it copies as the same code.
    EXPECT_EQ(codes[1]["text"], code);
    const auto levels = run.Events("editor-level");
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[levels.size() - 2]["title"], "2-Twin");
    EXPECT_EQ(levels.back()["title"], "3-Shared level 3");
    EXPECT_EQ(run.Events("toast").front()["text"], "Level code copied.");
    EXPECT_TRUE(run.Events("error").empty()) << run.errors;

    // Stored like any own level: the next launch lists all three.
    const Outcome again = RunGame(
        "wait 2.2\nclick UIHome/EditorLevelButton\nwait 1\nclick UIEditorLevel/MenuButton\n"
        "wait 0.2\nquit\n",
        "", Launch::Again);
    ASSERT_EQ(again.status, 0) << again.errors;
    std::map<int, std::string> rows;
    for (const auto& row : again.Events("row"))
        if (row["list"] == "UIEditorLevel") rows[row["index"]] = row["text"];
    EXPECT_EQ(rows, (std::map<int, std::string>{
                        {0, "1-Bridge"}, {1, "2-Twin"}, {2, "3-Shared level 3"}}));

    // The operator's tools speak the same codes.
    const std::string imported = Admin("import-code " + code + " --name Twin");
    const std::string id = imported.substr(0, imported.find('\t'));
    EXPECT_NE(imported.find("\tTwin\t7x7\t"), std::string::npos) << imported;
    EXPECT_EQ(Admin("export-code " + id), code + "\n");
}

TEST(ShareCode, APasteThatIsNoLevelSaysWhyAndKeepsTheDialog) {
    const Outcome run = RunGame(R"(wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/CreateButton
click UICommonTextField/PasteCodeButton
wait 0.1
clipboard LS2-77000-00000
click UICommonTextField/PasteCodeButton
wait 0.1
clipboard LS1-77000-00000
click UICommonTextField/PasteCodeButton
wait 0.1
clipboard ls1-11 0g-0g
click UICommonTextField/PasteCodeButton
wait 0.1
quit
)");
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> toasts;
    for (const auto& toast : run.Events("toast")) toasts.push_back(toast["text"]);
    EXPECT_EQ(toasts, (std::vector<std::string>{
                          "The clipboard holds no level code.",
                          "This code is from another version of the game.",
                          "This code is damaged or cut short. Copy all of it again.",
                          "This code is damaged or cut short. Copy all of it again.",
                      }));
    EXPECT_TRUE(run.Events("editor-level").empty());
    EXPECT_TRUE(run.Events("input-closed").empty());
}

}  // namespace
}  // namespace lockstep::e2e
