// The game when the server goes away and comes back, and when it holds a record the game cannot
// read.
#include "game/core/LanguageManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;
namespace Code = BackendCode;

// Keeps the order of the list, so comparing the result with Lines{name} checks the number of
// levels as well as their names.
Lines Names(const std::vector<LevelRef>& levels) {
    Lines names;
    for (const auto& level : levels) names.push_back(level->LevelName);
    return names;
}

// The folder and the secret belong to the test, not to a launch. Every Started() in one test
// therefore plays the same device, and a later launch finds what an earlier one left in the data
// folder.
struct Faults : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string secret = Unique("device");

    void SetUp() override { REQUIRE_SERVER(); }
    // Hands back the launch whether the start worked or not; the caller has to look at Released()
    // or Failed().
    std::unique_ptr<RemoteLaunch> Started() {
        auto launch = std::make_unique<RemoteLaunch>(data, secret);
        launch->Start();
        return launch;
    }
    // Matches whole lines: "save UserData 100", a failed save, is not counted as "save UserData".
    size_t Count(const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }
};

TEST_F(Faults, AServerDownAtStartIsShownOnTheSplashAndRetryWorksOnceItIsBack) {
    const ServerBack back;
    const struct {
        const char* what;
        bool known;  // the device signed in before and holds a token
        // The full list of calls expected, so a start that went on to ask for anything after the
        // first failure would not match.
        Lines failed;
    } cases[] = {
        {"a new device", false, {"login _User 100"}},
        {"a known device", true, {"become _User 100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended signed in, and its leftovers would turn a new device into a known
        // one.
        fs::remove_all(data);
        if (c.known) {
            // This launch is a temporary, gone by the end of the statement. What the next launch
            // knows of it comes from the data folder, and it has to run while the server is still
            // up.
            ASSERT_TRUE(Started()->Released());
        }
        ServerControl("stop");
        auto launch = Started();
        EXPECT_EQ(launch->Calls(), c.failed);
        EXPECT_FALSE(launch->Released());
        ASSERT_TRUE(launch->Failed());
        EXPECT_EQ(launch->Splash().Owner().FindDescendant("ProblemText")->Get<Label>()->GetText(),
                  Text(LanguageManager::Start_Failed));
        const auto& errors = launch->engine.Errors().Messages();
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("start-up failed"), std::string::npos) << errors.back();

        ServerControl("start");
        launch->Splash().Owner().FindDescendant("RetryButton")->Get<Button>()->Click();
        // Stops on either outcome, so a retry that fails again ends the wait at once; the two
        // checks below tell which it was.
        RunUntil(launch->engine, [&] { return launch->Released() || launch->Failed(); });
        EXPECT_TRUE(launch->Released());
        EXPECT_FALSE(launch->Failed());
        ASSERT_TRUE(Player().CurrentUser);
        EXPECT_EQ(Player().CurrentUser->UserName(), launch->device.Identity.Id);
    }
}

TEST_F(Faults, AServerDownMidGameLosesNothingSavedAndCrashesNothing) {
    const ServerBack back;
    const std::string name = Unique("kept");
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        auto level = ReadLevelRecord(TinyLevel(name, false, false), "test");
        launch->Wait(Player().CreateLevelData(level));

        ServerControl("stop");
        Player().UnlockLevelId = 4;
        // Nothing waits for this save, so its failure reaches no caller here. The test follows it
        // through the list of calls instead.
        Player().SetUnlockLevelId(4);
        // Painted after the level was created and before the update and the send below, so both
        // would carry a 4 where the server holds a 3.
        level->GetFormationCell(MapType::Black, 0, 0)->BlockId = 4;
        const struct {
            const char* what;
            // Held as functions so that each call starts inside CodeOf, one after the other, and
            // not while the table is built.
            std::function<Task<void>()> call;
        } calls[] = {
            {"update", [&] { return Player().UpdateLevelData(level); }},
            {"send", [&] { return Player().SendToServer(level); }},
            {"create",
             [&] {
                 // A name of its own, so that a lost level that slipped into the editor's list
                 // would show up beside the kept one.
                 return Player().CreateLevelData(
                     ReadLevelRecord(TinyLevel(Unique("lost"), false, false), "test"));
             }},
            {"progress", []() -> Task<void> { co_await Player().GetIsGuide(); }},
        };
        for (const auto& c : calls)
            EXPECT_EQ(CodeOf([&] { launch->Wait(c.call()); }), Code::ConnectionFailed) << c.what;
        // The progress save keeps trying while the game runs.
        RunUntil(
            launch->engine, [] { return false; }, 240);
        // True once one save has gone through; the failed tries end in 100 and don't match.
        const auto stored = [&] {
            const auto made = launch->Calls();
            return Count(made, "save UserData") == 1;
        };
        EXPECT_FALSE(stored());
        // Two failures mean the first try and at least one repeat.
        EXPECT_GE(Count(launch->Calls(), "save UserData 100"), 2u);

        ServerControl("start");
        EXPECT_TRUE(RunUntil(launch->engine, stored, 1200));
        EXPECT_EQ(Names(Player().EditorLevelDatas), Lines{name});
    }
    // The first launch ended with the block above, so these values have outlived it.
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    EXPECT_EQ(Player().UnlockLevelId, 4);
    ASSERT_EQ(Names(Player().EditorLevelDatas), Lines{name});
    // As it was saved before the server went: the later paint never reached it.
    EXPECT_EQ(Player().EditorLevelDatas[0]->GetFormationCell(MapType::Black, 0, 0)->BlockId, 3);
}

TEST_F(Faults, AMalformedRecordOnTheServerIsLeftOutAndNamed) {
    const std::string tag = Unique("malformed");
    json bad = TinyLevel(tag + "-bad");
    bad.erase("row");
    const std::string badId = AsOperator("POST", "/classes/LevelData", bad)["objectId"];
    const std::string goodId =
        AsOperator("POST", "/classes/LevelData", TinyLevel(tag + "-good"))["objectId"];
    // A destructor does this so that the levels are withdrawn even when an ASSERT leaves the test
    // early. Left public, they would trip the test in game_test.cpp that expects an empty
    // catalogue.
    struct Unpublish {
        std::vector<std::string> ids;
        ~Unpublish() {
            for (const auto& id : ids)
                AsOperator("PUT", "/classes/LevelData/" + id, json{{"public", false}});
        }
    } unpublish{{badId, goodId}};

    auto launch = Started();
    EXPECT_TRUE(launch->Released());
    const Lines names = Names(Player().LevelDatas);
    // Counted by name, not compared as a whole list, since other public levels may be there too.
    EXPECT_EQ(std::count(names.begin(), names.end(), tag + "-good"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), tag + "-bad"), 0);
    const auto& errors = launch->engine.Errors().Messages();
    // One error for two records: the good one must raise none. It also guards errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(badId), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"row\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace lockstep::test
