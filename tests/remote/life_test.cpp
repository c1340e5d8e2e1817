// The whole life of devices against the real server, through real launches of the game scene:
// sign-in and its mended paths, progress across runs, the catalogue, and an own level from its
// creation to its approval by the operator's tool.
#include <sys/wait.h>

#include <fstream>

#include "game/core/Const.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

// Keeps the order of the levels and any repeated name, so comparing two results checks order and
// count as well.
Lines Names(const std::vector<LevelRef>& levels) {
    Lines names;
    for (const auto& level : levels) names.push_back(level->LevelName);
    return names;
}

// Matches whole names only: a tag that merely begins a level's name is not found.
bool Holds(const Lines& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// lockstep-admin against the test server, with the master key from the environment.
struct Admin {
    // Exit codes run from 0 to 255, so -1 marks a run that did not end by exiting, such as one
    // killed by a signal.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool to its end through the shell, with its two streams sent to files in dir, then
// reads them back. Each run overwrites the files of the one before, so dir must exist and two runs
// must not share it at once.
Admin RunAdminTool(const fs::path& dir, const std::string& arguments) {
    const fs::path out = dir / "admin.out";
    const fs::path err = dir / "admin.err";
    // The fixed parts are quoted against spaces in paths. The arguments are left bare so that the
    // shell splits them: "approve ID --force" reaches the tool as three words.
    const std::string command = std::string("'") + LOCKSTEP_ADMIN + "' --server '" +
                                Env("LOCKSTEP_TEST_SERVER") + "' --app-id '" +
                                Env("LOCKSTEP_TEST_APP_ID") + "' " + arguments + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    // std::system gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
    // which WEXITSTATUS turns back into 1.
    const int raw = std::system(command.c_str());
    Admin admin;
    admin.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out), e(err);
    admin.out.assign(std::istreambuf_iterator<char>(o), {});
    admin.err.assign(std::istreambuf_iterator<char>(e), {});
    return admin;
}

// The id of the listed level of that name, empty when none is listed.
std::string ListedId(const std::string& listing, const std::string& name) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Fields are separated by tabs, the id first and the name second. A line without a tab
        // leaves the name empty and so matches no real name.
        std::istringstream fields(line);
        std::string id, listed;
        std::getline(fields, id, '\t');
        std::getline(fields, listed, '\t');
        if (listed == name) return id;
    }
    return "";
}

struct Life : ::testing::Test {
    // Must stay declared before data, whose initial value is built from its path.
    TempFolder folder;
    fs::path data = folder.path / "data";
    // Every launch of a test gets this secret and the same data folder, so they all act as one
    // device, while each test starts as a new one.
    std::string secret = Unique("device");
    // Levels this test published, taken out of the catalogue again so that the next test finds
    // it as it was.
    std::vector<std::string> published;

    void SetUp() override { REQUIRE_SERVER(); }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early. Nothing is published then, and no admin
        // connection is made.
        if (published.empty()) return;
        RemoteAdmin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                    Env("LOCKSTEP_MASTER_KEY"))
            .Reject(published);
    }
    // Gives back a launch that has already been started and belongs to the caller. The tests let
    // one go out of scope before they start the next on the same data.
    std::unique_ptr<RemoteLaunch> Started() {
        auto launch = std::make_unique<RemoteLaunch>(data, secret);
        launch->Start();
        return launch;
    }
    std::string Token(RemoteLaunch& launch) { return launch.device.Secrets.Get(Const::Token); }
    // This launch is never started: it is built only to reach the device's stored secrets, and is
    // gone again before the real launch reads them.
    void SetToken(const std::string& token) {
        RemoteLaunch launch(data, secret);
        launch.device.Secrets.Set(Const::Token, token);
    }
};

// The steps depend on their order, as each launch finds the account and token the one before left
// behind.
TEST_F(Life, SignInSignsUpFirstThenUsesTheTokenAndMendsARefusedOne) {
    struct Step {
        const char* name;
        // Without a value the launch uses whatever token the previous step left.
        std::optional<std::string> tokenBefore;  // stored before the launch
        // The whole trace in order, so an extra or a missing call fails the step. A call marked
        // 211 is followed by its fallback: a sign-up after the log-in, a log-in after the refused
        // token.
        Lines calls;
        bool tokenWritten;
    };
    const std::vector<Step> steps{
        {"first launch",
         std::nullopt,
         {"login _User 211", "signup _User", "save _User", "query LevelData"},
         true},
        {"second launch", std::nullopt, {"become _User", "fetch _User", "query LevelData"}, false},
        {"refused token",
         "r:0123456789abcdef0123456789abcdef",
         {"become _User 211", "login _User", "fetch _User", "query LevelData"},
         true},
        {"after the mended sign-in",
         std::nullopt,
         {"become _User", "fetch _User", "query LevelData"},
         false},
    };
    std::string userId;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.tokenBefore) SetToken(*step.tokenBefore);
        // Read after SetToken, so in the refused step this is the made-up token, and a different
        // one afterwards shows it was replaced.
        const std::string before = RemoteLaunch(data, secret).device.Secrets.Get(Const::Token);
        auto launch = Started();
        EXPECT_EQ(launch->Calls(), step.calls);
        EXPECT_TRUE(launch->Released());
        EXPECT_FALSE(launch->Failed());
        ASSERT_TRUE(Player().CurrentUser);
        EXPECT_EQ(Player().CurrentUser->UserName(), launch->device.Identity.Id);
        // Set by the first launch and compared in each later one: mending a refused token must
        // lead back to the same account, not to a second one.
        if (userId.empty()) userId = Player().CurrentUser->ObjectId();
        EXPECT_EQ(Player().CurrentUser->ObjectId(), userId);
        const std::string after = Token(*launch);
        EXPECT_FALSE(after.empty());
        if (step.tokenWritten) {
            EXPECT_NE(after, before);
            EXPECT_EQ(after, Player().CurrentUser->SessionToken());
        } else {
            EXPECT_EQ(after, before);
        }
    }

    // The progress record was made at the first launch and belongs to the player alone.
    const json user = AsOperator("GET", "/users/" + userId);
    ASSERT_EQ(user["userData"]["__type"], "Pointer");
    const json progress =
        AsOperator("GET", "/classes/UserData/" + user["userData"]["objectId"].get<std::string>());
    EXPECT_EQ(progress["unlockLevelId"], 1);
    EXPECT_EQ(progress["guide"], 0);
    // The whole ACL is compared, so an entry for anyone else, "*" included, would fail here.
    EXPECT_EQ(progress["ACL"], json({{userId, {{"read", true}, {"write", true}}}}));
}

TEST_F(Life, ProgressRaisedInOneRunIsReadInTheNext) {
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        EXPECT_EQ(Player().UnlockLevelId, 1);
        Player().UnlockLevelId = 3;
        Player().SetUnlockLevelId(3);
        Player().SetIsGuide(1);
        // The setters are not waited on, so the engine runs until both saves show in the trace,
        // one for the level and one for the guide. Ending the block earlier could lose a write.
        const auto saved = [&] {
            const auto calls = launch->Calls();
            return std::count(calls.begin(), calls.end(), "save UserData") == 2;
        };
        EXPECT_TRUE(RunUntil(launch->engine, saved));
    }
    auto launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 3);
    EXPECT_EQ(launch->Wait(Player().GetIsGuide()), 1);
    EXPECT_TRUE(launch->engine.Errors().Messages().empty());
}

TEST_F(Life, TheCatalogueIsEveryPublishedLevelOldestFirst) {
    RemoteAdmin admin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                      Env("LOCKSTEP_MASTER_KEY"));
    const std::string tag = Unique("catalogue");
    json levels = json::array();
    // Makes 101 levels, "-000" to "-100", one more than a page of 100. The padding to three digits
    // makes text order equal number order, which the sorted check below relies on: unpadded,
    // "-100" would come before "-2".
    for (int i = 0; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d", i);
        levels.push_back(TinyLevel(tag + name));
    }
    // Noted before the first assertion that could end the test, so that TearDown takes them out
    // either way.
    for (const auto& level : admin.Import(levels, true)) published.push_back(level.ObjectId);
    // Neither a level waiting for approval nor a private one is published.
    for (const auto& [isPublic, checked] : {std::pair{true, false}, std::pair{false, true}})
        AsOperator("POST", "/classes/LevelData",
                   TinyLevel(tag + "-unpublished", isPublic, checked));

    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    const Lines names = Names(Player().LevelDatas);
    ASSERT_GT(names.size(), 100u);  // more than one page
    // The server may hold levels from elsewhere, so the expected list is the operator's own view
    // of the catalogue, compared name by name in order.
    Lines all;
    for (const auto& level : admin.Catalogue()) all.push_back(level.Data["levelName"]);
    EXPECT_EQ(names, all);
    // Ours in the order they were made, the newest too.
    Lines ours;
    for (const auto& name : names)
        if (name.rfind(tag, 0) == 0) ours.push_back(name);
    EXPECT_TRUE(std::is_sorted(ours.begin(), ours.end()));
    // A list cut short would still be sorted, so the last level made is looked for by itself.
    EXPECT_TRUE(Holds(names, tag + "-100"));
    EXPECT_FALSE(Holds(names, tag + "-unpublished"));
}

TEST_F(Life, AnOwnLevelIsSavedUpdatedSentAndShownOnceApproved) {
    const std::string name = Unique("mine");
    std::string ownId;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        auto level = ReadLevelRecord(TinyLevel(name, false, false), "test");
        launch->Wait(Player().CreateLevelData(level));
        // The create has put the new record's id on the level. The rest of the test follows the
        // maker's record by it.
        ownId = level->ObjectId;
        ASSERT_FALSE(ownId.empty());
        // Painted: the two cells of the Black board change places.
        level->GetFormationCell(MapType::Black, 0, 0)->BlockId = 4;
        level->GetFormationCell(MapType::Black, 0, 1)->BlockId = 3;
        launch->Wait(Player().UpdateLevelData(level));
        launch->Wait(Player().SendToServer(level));
        EXPECT_TRUE(launch->engine.Errors().Messages().empty());
    }
    const json stored = AsOperator("GET", "/classes/LevelData/" + ownId);
    EXPECT_EQ(stored["map1"][0]["BlockId"], 4);
    // Sending leaves the maker's own record private, as what waits for approval is a separate
    // copy.
    EXPECT_EQ(stored["public"], false);
    // Its maker's alone until it is approved.
    EXPECT_FALSE(stored["ACL"].contains("*")) << stored["ACL"].dump();

    const Admin pending = RunAdminTool(folder.path, "pending");
    ASSERT_EQ(pending.status, 0) << pending.err;
    const std::string sentId = ListedId(pending.out, name);
    ASSERT_FALSE(sentId.empty()) << pending.out;
    // Two records now share the name, told apart only by their ids: the maker's own and the sent
    // copy.
    EXPECT_NE(sentId, ownId);
    EXPECT_EQ(pending.out.find(Env("LOCKSTEP_MASTER_KEY")), std::string::npos);
    {
        auto launch = Started();
        EXPECT_EQ(launch->Calls(), (Lines{"become _User", "fetch _User", "query LevelData"}));
        EXPECT_EQ(Names(Player().EditorLevelDatas), Lines{name});
        ASSERT_EQ(Player().EditorLevelDatas.size(), 1u);
        EXPECT_EQ(Player().EditorLevelDatas[0]->ObjectId, ownId);
        EXPECT_EQ(Player().EditorLevelDatas[0]->GetFormationCell(MapType::Black, 0, 0)->BlockId, 4);
        // The sent copy still waits for approval, so players must not see it yet.
        EXPECT_FALSE(Holds(Names(Player().LevelDatas), name));
    }

    // Painted as it is, no swipe wins it: the operator publishes it all the same.
    const Admin approve = RunAdminTool(folder.path, "approve " + sentId + " --force");
    ASSERT_EQ(approve.status, 0) << approve.err;
    // Noted only once the approval has succeeded, so that TearDown withdraws the copy.
    published.push_back(sentId);
    EXPECT_EQ(approve.out, "approved 1 level\n");
    EXPECT_TRUE(ListedId(RunAdminTool(folder.path, "pending").out, name).empty());

    auto launch = Started();
    const Lines names = Names(Player().LevelDatas);
    ASSERT_FALSE(names.empty());
    // The catalogue runs from oldest to newest, and the copy just sent is the newest.
    EXPECT_EQ(names.back(), name);
    // The approved copy joins the catalogue without becoming a second entry among the player's own
    // levels.
    EXPECT_EQ(Names(Player().EditorLevelDatas), Lines{name});
}

}  // namespace
}  // namespace lockstep::test
