// Requests no client of the game makes, answered as the caller's mistake (400 or 413) rather
// than as a failure of the server (500), so that nothing in them reaches the database.
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

TEST(Refusals, AMalformedQueryOrAnOversizedNameIsTheCallersMistake) {
    REQUIRE_SERVER();
    const std::string find = "/classes/LevelData?";
    const auto signUp = [](size_t length) {
        return json{{"username", std::string(length, 'n')}, {"password", "pw"}}.dump();
    };
    const struct {
        const char* what;
        std::string method;
        std::string path;
        std::string body;
        long status;
        int code;  // 0: the answer has none
    } cases[] = {
        {"a negative limit", "GET", find + "limit=-1", "", 400, 102},
        {"a limit that is no number", "GET", find + "limit=many", "", 400, 102},
        {"a limit beyond any count", "GET", find + "limit=1e300", "", 400, 102},
        {"a negative skip", "GET", find + "skip=-1", "", 400, 102},
        {"a fractional skip", "GET", find + "skip=1.5", "", 400, 102},
        {"a where that is not JSON", "GET", find + "where=" + http::Escape("{row:1"), "", 400, 102},
        {"a where that is JSON text", "GET", find + "where=" + http::Escape("\"row\""), "", 400,
         102},
        {"a where that is not JSON, on users", "GET", "/users?where=x", "", 400, 102},
        {"a where in a query sent as a POST", "POST", "/classes/LevelData",
         json{{"_method", "GET"}, {"where", "x"}}.dump(), 400, 102},
        {"a user name of 1 MB", "POST", "/users", signUp(1024 * 1024), 413, 0},
        {"a user name of 200 characters", "POST", "/users", signUp(200), 400, 111},
    };
    for (const auto& c : cases) {
        const Answer answer = AsClient(c.method, c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.dump();
        if (c.code) {
            EXPECT_EQ(answer.body.value("code", 0), c.code) << c.what;
        }
    }
    // A well-formed query still answers.
    EXPECT_EQ(AsClient("GET", find + "limit=0&skip=0&where=" + http::Escape("{}")).status, 200);
}

}  // namespace
}  // namespace lockstep::test
