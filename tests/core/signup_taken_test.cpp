// A sign-up answered "user name taken" means the account was made after all (a sign-up killed
// before its answer, another launch a moment earlier): the game logs in with the same credentials.
#include "core/Launch.h"
#include "game/core/Const.h"

namespace lockstep::test {
namespace {

TEST(SignUpTaken, LogsInWithTheSameCredentialsOnce) {
    struct Case {
        const char* name;
        std::map<std::string, FaultyBackend::Fault> faults;
        std::vector<std::string> calls;
        bool started;
    };
    // The account exists; the first log-in is made to miss it, as a launch that came too early.
    const std::vector<Case> cases{
        {"the account is there",
         {{"login", {211, 1}}},
         {"login _User 211", "signup _User 202", "login _User", "fetch _User", "query LevelData"},
         true},
        {"the second log-in fails too: no third",
         {{"login", {211, 2}}},
         {"login _User 211", "signup _User 202", "login _User 211"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path data = folder.path / "data";
        Launch(data, fs::path()).Start();  // makes the account and its progress
        Launch(data, fs::path()).device.Secrets.Set(Const::Token, "");

        Launch launch(data, fs::path());
        launch.faulty.Faults = c.faults;
        launch.Start();
        EXPECT_EQ(launch.Calls(), c.calls);
        EXPECT_EQ(launch.Released(), c.started);
        EXPECT_EQ(launch.Failed(), !c.started);
        if (c.started) {
            EXPECT_EQ(Player().CurrentUser->UserName(), launch.device.Identity.Id);
        }
    }
}

}  // namespace
}  // namespace lockstep::test
