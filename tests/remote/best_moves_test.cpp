// A player's best results in its progress record: the server keeps a move count per level and
// refuses anything else under that key, as every client reads the record at start.
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

TEST(BestMoves, AreKeptPerLevelAndNothingElseIsTakenForThem) {
    REQUIRE_SERVER();
    const std::string token = SignedUp();
    const Answer made = AsClient("POST", "/classes/UserData",
                                 json{{"unlockLevelId", 1}, {"guide", 0}}.dump(), token);
    ASSERT_EQ(made.status, 201) << made.body.dump();
    const std::string path = "/classes/UserData/" + made.body["objectId"].get<std::string>();

    const json best = {{"Z4ZiAp1QVr", 7}, {"a1", 12}};
    const Answer saved = AsClient("PUT", path, json{{"bestMoves", best}}.dump(), token);
    EXPECT_EQ(saved.status, 200) << saved.body.dump();
    EXPECT_EQ(AsClient("GET", path, "", token).body["bestMoves"], best);

    const json refused[] = {
        json::array({7}),  json{{"a1", 0}},         json{{"a1", 2.5}},        json{{"a1", "7"}},
        json{{"a1", 1e9}}, json{{"not an id!", 3}}, json{{"a1", {{"x", 1}}}},
    };
    for (const json& value : refused) {
        const Answer answer = AsClient("PUT", path, json{{"bestMoves", value}}.dump(), token);
        EXPECT_EQ(answer.status, 400) << value.dump() << ": " << answer.body.dump();
        EXPECT_EQ(answer.body.value("code", 0), BackendCode::InvalidValue) << value.dump();
    }
    EXPECT_EQ(AsClient("GET", path, "", token).body["bestMoves"], best);
}

}  // namespace
}  // namespace lockstep::test
