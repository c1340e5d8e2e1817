// The player's own levels on the server: renamed, duplicated and deleted by their maker alone,
// and their status read back from the sent copies as the operator reviews them.
#include "game/levels/LevelStatus.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// Runs each test as a player identified by a fresh secret. A test launches the game through
// Started, changes levels through Player(), lets that launch go at the end of a block, then starts
// again with the same folder and secret to see what the same player gets back. Operator() plays
// the reviewing side, and AsOperator or AsClient check the server's records without the game in
// between. Tests that send copies put their ids in the shared sent list, which TearDown rejects.
struct ServerOwnLevels : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string secret = Unique("device");
    std::vector<std::string> sent;  // taken out of both lists when the test ends

    void SetUp() override { REQUIRE_SERVER(); }
    void TearDown() override {
        // TearDown runs after a failed assertion too. A test that sent nothing leaves the list
        // empty, and then no operator request is made.
        if (!sent.empty()) Operator().Reject(sent);
    }
    static RemoteAdmin Operator() {
        return RemoteAdmin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                           Env("LOCKSTEP_MASTER_KEY"));
    }
    // Every call uses the same data folder and secret, so a second launch in a test belongs to the
    // same player. The caller owns the launch, which ends with the block holding it.
    std::unique_ptr<RemoteLaunch> Started() {
        auto launch = std::make_unique<RemoteLaunch>(data, secret);
        launch->Start();
        return launch;
    }
    // Keeps the order of the list, so comparing the result checks the levels' places as well as
    // their names.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& level : Player().EditorLevelDatas) names.push_back(level->LevelName);
        return names;
    }
};

TEST_F(ServerOwnLevels, RenameDuplicateAndDeleteOutlastALaunch) {
    const std::string tag = Unique("o");
    std::string goneId;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        for (const char* name : {"a", "b"})
            launch->Wait(
                Player().CreateLevelData(ReadLevelRecord(TinyLevel(tag + name, false, false), "")));
        // Holds its own LevelRef rather than a place in the list, because the duplicate and the
        // delete below change the list.
        const LevelRef first = Player().EditorLevelDatas[0];
        launch->Wait(Player().RenameLevelData(first, tag + "r"));
        const LevelRef copy = launch->Wait(Player().DuplicateLevelData(first));
        EXPECT_EQ(copy->LevelName, tag + "r 2");
        // Place 1 must still be "b", with the copy added behind it: the names expected after the
        // second launch are the renamed level and its copy. The id is read before the delete,
        // after which place 1 holds another level.
        goneId = Player().EditorLevelDatas[1]->ObjectId;
        launch->Wait(Player().DeleteLevelData(Player().EditorLevelDatas[1]));
        EXPECT_TRUE(launch->engine.Errors().Messages().empty());
    }
    // Asked as the operator, because a player gets the same answer for a record that is merely
    // hidden. Only this shows that the record is gone and not just dropped from the list.
    EXPECT_EQ(CodeOf([&] { AsOperator("GET", "/classes/LevelData/" + goneId); }),
              BackendCode::ObjectNotFound);
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    EXPECT_EQ(Names(), (std::vector<std::string>{tag + "r", tag + "r 2"}));
    EXPECT_TRUE(launch->engine.Errors().Messages().empty());
}

// A save whose answer was lost is sent again, and the server appends its level a second time.
TEST_F(ServerOwnLevels, ALevelAppendedAgainByAResentSaveIsListedOnceInItsPlace) {
    const std::string tag = Unique("d");
    std::string userId, firstId, secondId;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        for (const char* name : {"a", "b"})
            launch->Wait(
                Player().CreateLevelData(ReadLevelRecord(TinyLevel(tag + name, false, false), "")));
        userId = Player().CurrentUser->ObjectId();
        firstId = Player().EditorLevelDatas[0]->ObjectId;
    }
    const json again = {{"__type", "Pointer"}, {"className", "LevelData"}, {"objectId", firstId}};
    // "Add" appends without looking for an equal entry, so the stored list becomes a, b, a. The
    // launch below must show a, b: the first mention keeps its place, while keeping the last would
    // give b, a.
    AsOperator("PUT", "/users/" + userId,
               json{{"editorLevelDatas", {{"__op", "Add"}, {"objects", {again}}}}});
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    EXPECT_EQ(Names(), (std::vector<std::string>{tag + "a", tag + "b"}));
}

TEST_F(ServerOwnLevels, StatusFollowsTheReviewAndADeleteKeepsTheSentCopy) {
    const std::string tag = Unique("s");
    const char* names[] = {"w", "p", "r"};
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        for (const char* name : names) {
            const LevelRef level = ReadLevelRecord(TinyLevel(tag + name, false, false), "");
            level->Runnable = true;
            launch->Wait(Player().CreateLevelData(level));
            launch->Wait(Player().SendToServer(level));
            // Noted right after each send, so TearDown also covers a test that stops halfway. The
            // places follow names: 0 is "w", 1 is "p", 2 is "r".
            sent.push_back(level->SentId);
            EXPECT_EQ(StatusOf(*level, Player().SentLevelDatas), LevelStatus::Waiting);
        }
        launch->Wait(Player().UpdateAllLevelData());
    }
    // Only places 1 and 2 are reviewed; "w" is left alone so that one level is still waiting at
    // the next launch.
    Operator().Approve({sent[1]});
    Operator().Reject({sent[2]}, "Too close to level 3");
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        ASSERT_EQ(Player().EditorLevelDatas.size(), 3u);
        // Finds a level by name and returns its own LevelRef. A missing level throws, which fails
        // the test instead of handing a null to the dereferences below.
        const auto named = [&](const char* name) {
            for (const auto& level : Player().EditorLevelDatas)
                if (level->LevelName == tag + name) return level;
            throw std::runtime_error(std::string("no level ") + name);
        };
        const auto& copies = Player().SentLevelDatas;
        EXPECT_EQ(StatusOf(*named("w"), copies), LevelStatus::Waiting);
        EXPECT_EQ(StatusOf(*named("p"), copies), LevelStatus::Published);
        EXPECT_EQ(StatusOf(*named("r"), copies), LevelStatus::Rejected);
        EXPECT_EQ(StatusText(*named("r"), copies), "Rejected: Too close to level 3");
        launch->Wait(Player().DeleteLevelData(named("w")));
        EXPECT_TRUE(launch->engine.Errors().Messages().empty());
    }
    // The copy is a record of its own, so it is asked for by its sent id, not by the id of the
    // deleted draft.
    const json copy = AsOperator("GET", "/classes/LevelData/" + sent[0]);
    EXPECT_EQ(copy["public"], true);
    // A record without the field counts as unapproved too.
    EXPECT_EQ(copy.value("checked", false), false);
}

TEST_F(ServerOwnLevels, APlayerDeletesOnlyTheirOwnDrafts) {
    const std::string maker = SignedUp();
    const std::string other = SignedUp();
    // Returns the record's path, ready for the requests below. The status is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    const auto make = [&](bool isPublic) {
        const Answer made = AsClient("POST", "/classes/LevelData",
                                     TinyLevel(Unique("d"), isPublic, false).dump(), maker);
        EXPECT_EQ(made.status, 201) << made.body;
        return "/classes/LevelData/" + made.body.value("objectId", std::string());
    };
    const std::string draft = make(false);
    const std::string copy = make(true);
    sent.push_back(copy.substr(copy.rfind('/') + 1));

    // The refusals come before the maker's own delete; afterwards a 404 would only say that the
    // draft is gone.
    EXPECT_EQ(AsClient("DELETE", draft, "", other).status, 404);
    EXPECT_NE(AsClient("DELETE", draft, "").status, 200);
    // A copy sent for approval stays in the queue, even for its maker.
    EXPECT_NE(AsClient("DELETE", copy, "", maker).status, 200);
    EXPECT_EQ(AsClient("GET", copy, "", maker).status, 200);
    EXPECT_EQ(AsClient("DELETE", draft, "", maker).status, 200);
    EXPECT_EQ(AsClient("GET", draft, "", maker).status, 404);
}

}  // namespace
}  // namespace lockstep::test
