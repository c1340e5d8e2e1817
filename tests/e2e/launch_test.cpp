// Launches on one data folder: the account made at the first is used by the next, and what the
// player unlocked stays unlocked.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// Turns each backend event into "op class", with the code added when the call failed, as in "login
// _User 211". The code is read only for failed calls.
std::vector<std::string> Calls(const Outcome& run) {
    std::vector<std::string> calls;
    for (const auto& e : run.Events("backend"))
        calls.push_back(e["op"].get<std::string>() + " " + e["class"].get<std::string>() +
                        (e["ok"].get<bool>() ? "" : " " + e["code"].dump()));
    return calls;
}

// Whether the home list's row `index` was last shown open.
bool RowOpen(const Outcome& run, int index) {
    // Later events overwrite earlier ones, and a row without an event counts as closed.
    bool open = false;
    for (const auto& e : run.Events("row"))
        if (e["index"] == index) open = e["open"];
    return open;
}

TEST(Launches, TheAccountAndTheProgressOfTheFirstServeTheSecond) {
    const Outcome first = RunGame(WinFirstLevel);
    ASSERT_EQ(first.status, 0) << first.errors;
    const auto firstCalls = Calls(first);
    // Keeps begin() + 4 below within the list. Only the first four calls are compared, because
    // playing the level adds more.
    ASSERT_GE(firstCalls.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(firstCalls.begin(), firstCalls.begin() + 4),
              (std::vector<std::string>{"login _User 211", "signup _User", "save _User",
                                        "query LevelData"}));
    EXPECT_EQ(firstCalls.back(), "save UserData");  // the second level unlocked
    EXPECT_EQ(first.Events("start").at(0)["backend"], "embedded");

    const Outcome second = RunGame("wait 2.2\nquit\n", "", Launch::Again);
    ASSERT_EQ(second.status, 0) << second.errors;
    // The shipped levels fill the catalogue's first page, so a second query finds its end.
    EXPECT_EQ(Calls(second), (std::vector<std::string>{"become _User", "fetch _User",
                                                       "query LevelData", "query LevelData"}));
    // Rows count from 0: winning the first level opens row 1 and leaves row 2 closed.
    EXPECT_TRUE(RowOpen(second, 1));
    EXPECT_FALSE(RowOpen(second, 2));
}

TEST(Launches, AnApprovedLevelComesAtTheEndOfTheHomeListAtTheNextLaunch) {
    // This launch comes before the import so that the store already holds the shipped levels and
    // the new one lands after them.
    ASSERT_EQ(RunGame("wait 0.5\nquit\n").status, 0);
    const auto file = TestDir(false) / "sent.json";
    // The level is unchecked and imported without --approve, so it waits in the pending list.
    std::ofstream(file) << R"([{"levelName": "Sent", "row": 1, "col": 2, "public": true,
        "checked": false, "runnable": true,
        "map1": [{"RowIndex": 0, "ColIndex": 0, "BlockId": 3}, {"RowIndex": 0, "ColIndex": 1, "BlockId": 4}],
        "map2": [{"RowIndex": 0, "ColIndex": 0, "BlockId": 3}, {"RowIndex": 0, "ColIndex": 1, "BlockId": 4}]}])";
    Admin("import '" + file.string() + "'");
    const std::string pending = Admin("pending");
    // The id is the text before the first tab. An empty list gives an empty id, which the next
    // line catches.
    const std::string id = pending.substr(0, pending.find('\t'));
    ASSERT_FALSE(id.empty());
    EXPECT_NE(pending.find("\tSent\t"), std::string::npos) << pending;

    Admin("approve " + id);
    EXPECT_EQ(Admin("pending"), "");
    const std::string catalogue = Admin("catalogue");
    // Picks the start of the last line. The search begins at size - 2 to step over the closing
    // newline; with a single line rfind gives npos, and adding 1 wraps to 0.
    EXPECT_EQ(catalogue.substr(catalogue.rfind('\n', catalogue.size() - 2) + 1, id.size()), id);

    const Outcome run = RunGame("wait 2.2\nclick-row UIHome/LevelScroll " +
                                    std::to_string(ShippedLevels) + " EnterButton\nquit\n",
                                "", Launch::Again);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string last;
    // Row index ShippedLevels is the first after the shipped ones, and its label counts from 1,
    // hence the + 1 below.
    for (const auto& row : run.Events("row"))
        if (row["index"] == ShippedLevels) last = row["text"];
    EXPECT_EQ(last, std::to_string(ShippedLevels + 1) + "-Sent");
}

// The settings file has to be in place before the launch. The message must name the file and the
// unknown key, while the AppKey value must appear neither on standard error nor in a trace line.
TEST(Launches, MalformedBackendSettingsAreRefusedWithoutShowingTheirValues) {
    const auto data = TestDir() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "backend.json")
        << R"({"AppId": "lockstep", "AppKey": "s3cr3t", "Sever": "x"})";
    const Outcome run = RunGame("quit\n", "", Launch::Again);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("backend.json"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Sever"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("s3cr3t"), std::string::npos) << run.errors;
    for (const auto& line : run.trace) EXPECT_EQ(line.dump().find("s3cr3t"), std::string::npos);
}

}  // namespace
}  // namespace lockstep::e2e
