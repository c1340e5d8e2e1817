// Several API processes behind one address: the sign-up and log-in allowance is one count for
// them all, and a process that dies leaves the others answering. The allowance also holds with
// the one process of the single form; the rest needs at least two.
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

int ApiCount() {
    const std::string count = Env("LOCKSTEP_TEST_API_COUNT");
    return count.empty() ? 1 : std::stoi(count);
}

struct Cluster : ::testing::Test {
    std::string name = Unique("shared");
    std::string login = json{{"username", name}, {"password", "pw"}}.dump();

    void SetUp() override {
        REQUIRE_SERVER();
        // Made before the limit holds, so that it spends nothing.
        ASSERT_EQ(AsClient("POST", "/users", login).status, 201);
    }
    // Ten log-ins, the allowance of a minute: the proxy hands them to the processes in turn.
    void SpendTheAllowance() {
        ServerControl("start-limited");
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(AsClient("POST", "/login", login).status, 200) << "log-in " << i;
    }
    void ExpectRefused(const char* when) {
        const Answer refused = AsClient("POST", "/login", login);
        EXPECT_EQ(refused.status, 429) << when << ": " << refused.body.dump();
        EXPECT_EQ(refused.body.value("code", 0), 100) << when;
    }
};

TEST_F(Cluster, TheEleventhLogInIsRefusedWhicheverProcessTakesIt) {
    const ServerBack back;
    SpendTheAllowance();
    // One more for every process, so that each of them has been asked past the allowance.
    for (int i = 0; i < ApiCount(); ++i) ExpectRefused("after ten");
}

TEST_F(Cluster, AnAddressTheClientClaimsForItselfEscapesNothing) {
    const ServerBack back;
    SpendTheAllowance();
    // The proxy forwards the address it saw, never one the request names.
    http::Request request;
    request.method = "POST";
    request.url = Env("LOCKSTEP_TEST_SERVER") + "/login";
    request.headers = {"X-Parse-Application-Id: " + Env("LOCKSTEP_TEST_APP_ID"),
                       "X-Parse-REST-API-Key: " + Env("LOCKSTEP_TEST_APP_KEY"),
                       "X-Forwarded-For: 203.0.113.7"};
    request.body = login;
    http::Runner runner;
    for (int i = 0; i < ApiCount(); ++i) EXPECT_EQ(runner.Perform(request).status, 429);
}

TEST_F(Cluster, AKilledProcessLeavesTheOthersAnsweringAndForgetsNoCount) {
    if (ApiCount() < 2) GTEST_SKIP() << "needs several API processes (WITH_SERVER_APIS)";
    const ServerBack back;
    const std::string token = SignedUp();
    SpendTheAllowance();
    ServerControl("kill-api 1");
    // Reads and writes alike, as many as would reach every process twice: none of them meets
    // the dead one.
    for (int i = 0; i < 2 * ApiCount(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(AsClient("GET", "/classes/LevelData?limit=1").status, 200);
        const Answer saved = AsClient("POST", "/classes/LevelData",
                                      TinyLevel(Unique("alive"), false, false).dump(), token);
        EXPECT_EQ(saved.status, 201) << saved.body.dump();
    }
    ExpectRefused("with a process down");
    // Started again, it counts on where the others left off.
    ServerControl("start-api 1");
    for (int i = 0; i < ApiCount(); ++i) ExpectRefused("with the process back");
}

}  // namespace
}  // namespace lockstep::test
