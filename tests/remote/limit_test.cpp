// The rate limit on password checks and sign-ups: one allowance per address for every route that
// checks a password or makes a user, whichever way it is spelled and inside a batch too.
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// The API's path on the server, as batch requests name their parts: "/parse".
std::string MountPath() {
    const std::string server = Env("LOCKSTEP_TEST_SERVER");
    const size_t host = server.find("//");
    return server.substr(server.find('/', host == std::string::npos ? 0 : host + 2));
}

struct Route {
    const char* what;
    std::function<Answer()> call;
};

std::vector<Route> Routes(const std::string& name) {
    const json login = {{"username", name}, {"password", "pw"}};
    const std::string query = "?username=" + http::Escape(name) + "&password=pw";
    const auto newUser = [] {
        return json{{"username", Unique("signup")}, {"password", "pw"}}.dump();
    };
    return {
        {"sign-up through /users", [=] { return AsClient("POST", "/users", newUser()); }},
        {"sign-up through /classes/_User",
         [=] { return AsClient("POST", "/classes/_User", newUser()); }},
        {"log-in by GET", [=] { return AsClient("GET", "/login" + query); }},
        {"log-in by POST", [=] { return AsClient("POST", "/login", login.dump()); }},
        {"log-in spelled otherwise", [=] { return AsClient("POST", "/Login/", login.dump()); }},
        {"a password check by GET", [=] { return AsClient("GET", "/verifyPassword" + query); }},
        {"a password check by POST",
         [=] { return AsClient("POST", "/verifyPassword", login.dump()); }},
        {"a challenge with a password",
         [=] {
             json challenge = login;
             challenge["challengeData"] = {{"none", json::object()}};
             return AsClient("POST", "/challenge", challenge.dump());
         }},
        {"a log-in inside a batch",
         [=] {
             return AsClient(
                 "POST", "/batch",
                 json{{"requests",
                       {{{"method", "POST"}, {"path", MountPath() + "/login"}, {"body", login}}}}}
                     .dump());
         }},
    };
}

// A batch of `count` log-ins.
Answer LogInBatch(const std::string& name, int count) {
    json requests = json::array();
    for (int i = 0; i < count; ++i)
        requests.push_back({{"method", "POST"},
                            {"path", MountPath() + "/login"},
                            {"body", {{"username", name}, {"password", "pw"}}}});
    return AsClient("POST", "/batch", json{{"requests", requests}}.dump());
}

struct Limit : ::testing::Test {
    std::string name = Unique("limited");

    void SetUp() override { REQUIRE_SERVER(); }
    // The account is made before the limit holds, so that it spends nothing.
    void Limited() {
        AsClient("POST", "/users", json{{"username", name}, {"password", "pw"}}.dump());
        ServerControl("start-limited");
    }
};

TEST_F(Limit, EveryRouteThatChecksAPasswordOrMakesAUserSpendsOneAllowance) {
    const ServerBack back;
    Limited();
    const auto routes = Routes(name);
    // Ten a minute, spent across the routes in turn.
    for (size_t i = 0; i < 10; ++i) {
        const auto& route = routes[i % routes.size()];
        EXPECT_NE(route.call().status, 429) << "attempt " << i << ": " << route.what;
    }
    for (const auto& route : routes) {
        const Answer answer = route.call();
        EXPECT_EQ(answer.status, 429) << route.what << ": " << answer.body.dump();
        EXPECT_EQ(answer.body.value("code", 0), 100) << route.what;
    }
    // Everything else goes on as before.
    EXPECT_EQ(AsClient("GET", "/classes/LevelData?limit=1").status, 200);
}

TEST_F(Limit, ABatchSpendsOneForEachPasswordItChecks) {
    const ServerBack back;
    Limited();
    // More than the allowance at once: refused whole, and nothing spent.
    EXPECT_EQ(LogInBatch(name, 11).status, 429);
    EXPECT_NE(LogInBatch(name, 10).status, 429);
    for (const auto& route : Routes(name)) EXPECT_EQ(route.call().status, 429) << route.what;
}

}  // namespace
}  // namespace lockstep::test
