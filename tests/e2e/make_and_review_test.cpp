// A level maker's whole round, as players and the operator drive it: a level built in the editor
// and seen solvable, its code copied and pasted into a second level, both sent, and the
// operator's review finding the par, the won test play and the copy, then turning the copy down.
#include <gtest/gtest.h>

#include <string>

#include "Run.h"
#include "platform/backend/embedded/Sqlite.h"

namespace lockstep::e2e {
namespace {

// Both pieces one step left of their End: one swipe right wins. Copied before the test play,
// won and sent.
constexpr const char* BuildCopyAndSend = R"(wait 2.2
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
click UIEditorLevel/CopyCodeButton
wait 0.2
click UIEditorLevel/PlayButton
wait 1
key Right
wait 0.5
click UICommonTips/Button2
wait 0.5
quit
)";

// The code as a chat program would hand it over, pasted into a new level that is then won and
// sent as well.
std::string PasteAndSend(const std::string& code) {
    return "clipboard " + code + R"(
wait 2.2
click UIHome/EditorLevelButton
wait 1
click UIEditorLevel/CreateButton
type Twin
click UICommonTextField/PasteCodeButton
wait 0.5
click UIEditorLevel/PlayButton
wait 1
key Right
wait 0.5
click UICommonTips/Button2
wait 0.5
quit
)";
}

std::string IdOf(const std::string& listingLine) {
    return listingLine.substr(0, listingLine.find('\t'));
}

std::string StoredReason(const std::string& id) {
    sqlite::Database db(TestDir(false) / "data" / "store.sqlite");
    auto row = db.Prepare("SELECT data FROM records WHERE class = 'LevelData' AND id = ?");
    row.Bind(1, id);
    if (!row.Step()) return "no record " + id;
    return nlohmann::json::parse(row.Text(0)).value("rejectReason", "");
}

TEST(MakeAndReview, ABuiltLevelAndItsPastedCopyReachTheOperatorWithParAndDuplicate) {
    const Outcome built = RunGame(BuildCopyAndSend);
    ASSERT_EQ(built.status, 0) << built.errors;
    const auto solved = built.Events("solvable");
    ASSERT_FALSE(solved.empty());
    EXPECT_EQ(solved.back()["par"], 1);
    EXPECT_EQ(solved.back()["reason"], "Solvable in 1 move");
    const auto codes = built.Events("code");
    ASSERT_EQ(codes.size(), 1u);
    const std::string code = codes[0]["text"];
    EXPECT_EQ(built.Events("toast").back()["text"], "Thank you. Please wait for approval");
    EXPECT_TRUE(built.Events("error").empty()) << built.errors;

    // The operator finds the par and the won test play, and publishes it.
    const std::string first = Admin("pending");
    EXPECT_NE(first.find("\tBridge\t7x7\t"), std::string::npos) << first;
    EXPECT_NE(first.find("\t1\twon\t-\n"), std::string::npos) << first;
    const std::string bridge = IdOf(first);
    Admin("approve " + bridge);

    const Outcome pasted = RunGame(PasteAndSend(code), "", Launch::Again);
    ASSERT_EQ(pasted.status, 0) << pasted.errors;
    const auto levels = pasted.Events("editor-level");
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.back()["title"], "2-Twin");
    EXPECT_EQ(pasted.Events("solvable").back()["par"], 1);
    EXPECT_EQ(pasted.Events("toast").back()["text"], "Thank you. Please wait for approval");
    EXPECT_TRUE(pasted.Events("error").empty()) << pasted.errors;

    // The copy is caught as one, turned down with a reason that stays with its record.
    const std::string second = Admin("pending");
    EXPECT_NE(second.find("\tTwin\t7x7\t"), std::string::npos) << second;
    EXPECT_NE(second.find("\t1\twon\tduplicates " + bridge + " (same)\n"), std::string::npos)
        << second;
    const std::string twin = IdOf(second);
    Admin("reject " + twin + " --reason 'The same as Bridge'");
    EXPECT_EQ(Admin("pending"), "");
    EXPECT_EQ(StoredReason(twin), "The same as Bridge");
}

}  // namespace
}  // namespace lockstep::e2e
