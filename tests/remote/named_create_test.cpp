// What a client that retries writes relies on: a create that names its record's objectId lands
// once however often it is sent (a second is refused as a duplicate value, 137), an id that does
// not look like the server's own is refused before anything is stored, and an append with
// AddUnique sent twice lists the level once.
#include <algorithm>

#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// Letters and digits only, as a named id must be.
std::string NamedId() {
    std::string id = Unique("named");
    std::erase(id, '-');
    return id;
}

// The path a class's records are created and counted at.
std::string PathOf(const std::string& className) {
    return className == "_User" ? "/users" : "/classes/" + className;
}

// How many records of the class match `where`, counted exactly with the master key.
int Count(const std::string& className, const json& where) {
    return AsOperator("GET", PathOf(className), std::nullopt,
                      "count=1&limit=0&where=" + http::Escape(where.dump()))["count"];
}

json NewUser() {
    return {{"username", Unique("player")}, {"password", "pw"}};
}
json NewProgress() {
    return {{"guide", 0}, {"unlockLevelId", 1}};
}
json NewLevel() {
    return TinyLevel(Unique("named"), false, false);
}

// A record of each class the game creates, from the player's keys: the body without its id, and
// the code that refuses the same create sent again. A sign-up's is 203 (an e-mail address taken):
// Parse Server, refused by the database, looks for another account with the name and then with
// the address, leaving out the id being created, and so finds any other account without one.
struct Create {
    const char* className;
    json (*body)();
    int again;
};
const Create creates[] = {
    {"_User", NewUser, 203},
    {"UserData", NewProgress, 137},
    {"LevelData", NewLevel, 137},
};

struct NamedCreate : ::testing::Test {
    std::string token;
    void SetUp() override {
        REQUIRE_SERVER();
        token = SignedUp();
    }
    Answer Post(const Create& create, json body, const std::string& id) const {
        body["objectId"] = id;
        // A sign-up carries no session; the other records belong to the signed-in player.
        const bool signUp = std::string(create.className) == "_User";
        return AsClient("POST", PathOf(create.className), body.dump(), signUp ? "" : token);
    }
};

TEST_F(NamedCreate, SentTwiceItLandsOnceAndTheSecondIsADuplicate) {
    for (const Create& create : creates) {
        const std::string id = NamedId();
        const json body = create.body();
        const Answer first = Post(create, body, id);
        ASSERT_EQ(first.status, 201) << create.className << ": " << first.body.dump();
        EXPECT_EQ(first.body.value("objectId", ""), id) << create.className;
        const Answer again = Post(create, body, id);
        EXPECT_EQ(again.status, 400) << create.className << ": " << again.body.dump();
        EXPECT_EQ(again.body.value("code", 0), create.again) << create.className;
        EXPECT_EQ(Count(create.className, {{"objectId", id}}), 1) << create.className;
    }
}

TEST_F(NamedCreate, AnIdUnlikeTheServersOwnIsRefusedAndStoresNothing) {
    const struct {
        const char* what;
        std::string id;
    } ids[] = {
        {"nine characters", "abcde1234"}, {"33 characters", std::string(33, 'a')},
        {"a slash", "abcde/12345"},       {"a dash", "abcde-12345"},
        {"a space", "abcde 12345"},
    };
    for (const Create& create : creates) {
        for (const auto& bad : ids) {
            const Answer answer = Post(create, create.body(), bad.id);
            EXPECT_EQ(answer.status, 400)
                << create.className << ", " << bad.what << ": " << answer.body.dump();
            EXPECT_EQ(answer.body.value("code", 0), 119) << create.className << ", " << bad.what;
            EXPECT_EQ(Count(create.className, {{"objectId", bad.id}}), 0)
                << create.className << ", " << bad.what;
        }
    }
}

TEST_F(NamedCreate, AnAppendSentTwiceListsTheLevelOnce) {
    const std::string userId = AsClient("GET", "/users/me", "", token).body["objectId"];
    const Answer level = AsClient("POST", "/classes/LevelData",
                                  TinyLevel(Unique("own"), false, false).dump(), token);
    ASSERT_EQ(level.status, 201) << level.body.dump();
    const json pointer = {
        {"__type", "Pointer"}, {"className", "LevelData"}, {"objectId", level.body["objectId"]}};
    const json append = {{"editorLevelDatas", {{"__op", "AddUnique"}, {"objects", {pointer}}}}};
    for (int i = 0; i < 2; ++i) {
        const Answer answer = AsClient("PUT", "/users/" + userId, append.dump(), token);
        ASSERT_EQ(answer.status, 200) << "append " << i + 1 << ": " << answer.body.dump();
    }
    const json listed = AsClient("GET", "/users/me", "", token).body["editorLevelDatas"];
    ASSERT_TRUE(listed.is_array()) << listed.dump();
    EXPECT_EQ(listed.size(), 1u) << listed.dump();
}

}  // namespace
}  // namespace lockstep::test
