// Who reads a level: its maker alone until the operator publishes it, then everyone. Levels left
// open by earlier versions are closed when the server starts, and no query answers more than a
// page, whatever limit it asks for.
#include "platform/backend/remote/RemoteAdmin.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

RemoteAdmin Operator() {
    return RemoteAdmin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                       Env("LOCKSTEP_MASTER_KEY"));
}

std::string Where(const json& where) {
    return "where=" + http::Escape(where.dump());
}

struct Privacy : ::testing::Test {
    TempFolder folder;
    std::string maker = Unique("maker");

    void SetUp() override { REQUIRE_SERVER(); }
    std::unique_ptr<RemoteLaunch> Started() {
        auto launch = std::make_unique<RemoteLaunch>(folder.path / maker, maker);
        launch->Start();
        return launch;
    }
    // What each kind of reader gets for the level: its status by id, and whether a query by name
    // finds it.
    struct Seen {
        long status;
        bool found;
    };
    Seen SeenBy(const std::string& token, const std::string& id, const std::string& name) {
        const Answer byId = AsClient("GET", "/classes/LevelData/" + id, "", token);
        const Answer byName =
            AsClient("GET", "/classes/LevelData?" + Where({{"levelName", name}}), "", token);
        return {byId.status, !byName.body["results"].empty()};
    }
};

TEST_F(Privacy, ADraftAndASentCopyAreTheMakersAloneUntilPublished) {
    const std::string name = Unique("draft");
    std::string draftId, copyId, makerToken;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        auto level = ReadLevelRecord(TinyLevel(name, false, false), "test");
        launch->Wait(Player().CreateLevelData(level));
        launch->Wait(Player().SendToServer(level));
        draftId = level->ObjectId;
        makerToken = Player().CurrentUser->SessionToken();
        const json copies = AsOperator("GET", "/classes/LevelData", std::nullopt,
                                       Where({{"levelName", name}, {"public", true}}));
        ASSERT_EQ(copies["results"].size(), 1u);
        copyId = copies["results"][0]["objectId"];
    }
    const std::string stranger = SignedUp();
    const struct {
        const char* who;
        std::string token;
        long status;
    } readers[] = {{"its maker", makerToken, 200},
                   {"another player", stranger, 404},
                   {"a signed-out client", "", 404}};
    for (const auto& id : {draftId, copyId})
        for (const auto& r : readers) {
            const Seen seen = SeenBy(r.token, id, name);
            EXPECT_EQ(seen.status, r.status) << r.who << " reading " << id;
            EXPECT_EQ(seen.found, r.status == 200) << r.who << " querying for " << id;
        }
    // The game still finds its own level, through the user's list.
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        ASSERT_EQ(Player().EditorLevelDatas.size(), 1u);
        EXPECT_EQ(Player().EditorLevelDatas[0]->ObjectId, draftId);
    }

    RemoteAdmin admin = Operator();
    admin.Approve({copyId});
    // The game's catalogue query, narrowed to this level: the server may hold a hundred more.
    const std::string catalogue =
        "/classes/LevelData?" + Where({{"public", true}, {"checked", true}, {"levelName", name}}) +
        "&order=createdAt&limit=100";
    const auto inCatalogue = [&] {
        const Answer answer = AsClient("GET", catalogue);
        for (const auto& level : answer.body["results"])
            if (level["objectId"] == copyId) return true;
        return false;
    };
    EXPECT_TRUE(inCatalogue());
    for (const auto& r : readers) {
        EXPECT_EQ(SeenBy(r.token, copyId, name).status, 200) << r.who << " reading the published";
        EXPECT_EQ(SeenBy(r.token, draftId, name).status, r.status) << r.who << " reading the draft";
    }
    // Taken out again: its maker's alone once more.
    admin.Reject({copyId});
    EXPECT_FALSE(inCatalogue());
    EXPECT_EQ(SeenBy(stranger, copyId, name).status, 404);
    EXPECT_EQ(SeenBy(makerToken, copyId, name).status, 200);
}

TEST_F(Privacy, LevelsAnEarlierVersionLeftOpenAreClosedWhenTheServerStarts) {
    const ServerBack back;
    const struct {
        const char* what;
        bool isPublic;
        bool checked;
        json plantedAcl;
        long signedOut;  // reading it without a session, after the start
    } cases[] = {
        {"a pending copy everyone reads", true, false, {{"*", {{"read", true}}}}, 404},
        {"a draft everyone reads", false, false, {{"*", {{"read", true}}}}, 404},
        {"a published level everyone writes",
         true,
         true,
         {{"*", {{"read", true}, {"write", true}}}},
         200},
    };
    std::vector<std::string> ids;
    for (const auto& c : cases) {
        const std::string id =
            AsOperator("POST", "/classes/LevelData",
                       TinyLevel(Unique("old"), c.isPublic, c.checked))["objectId"];
        // As an earlier version left it: a change of the ACL alone keeps what it is given.
        AsOperator("PUT", "/classes/LevelData/" + id, json{{"ACL", c.plantedAcl}});
        ids.push_back(id);
    }
    ServerControl("stop");
    ServerControl("start");
    const std::string stranger = SignedUp();
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(AsClient("GET", "/classes/LevelData/" + ids[i]).status, c.signedOut) << c.what;
        const Answer written = AsClient("PUT", "/classes/LevelData/" + ids[i],
                                        json{{"runnable", false}}.dump(), stranger);
        EXPECT_EQ(written.status, 404) << c.what << ": " << written.body.dump();
        EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + ids[i])["runnable"], true) << c.what;
    }
    for (size_t i = 0; i < ids.size(); ++i)
        if (cases[i].checked)
            AsOperator("PUT", "/classes/LevelData/" + ids[i], json{{"public", false}});
}

TEST_F(Privacy, AQueryAnswersAtMostAHundredAndTheOperatorStillListsAll) {
    const std::string tag = Unique("page");
    json levels = json::array();
    for (int i = 0; i < 101; ++i)
        levels.push_back(TinyLevel(tag + "-" + std::to_string(i), false, false));
    RemoteAdmin admin = Operator();
    std::vector<std::string> ids;
    for (const auto& level : admin.Import(levels, false)) ids.push_back(level.ObjectId);
    struct Rejected {
        RemoteAdmin& admin;
        std::vector<std::string>& ids;
        ~Rejected() { admin.Reject(ids); }
    } rejected{admin, ids};

    const std::string ours = Where({{"levelName", {{"$regex", "^" + tag + "-"}}}});
    EXPECT_EQ(
        AsOperator("GET", "/classes/LevelData", std::nullopt, ours + "&limit=100000")["results"]
            .size(),
        100u);
    // Waiting for approval: no player sees them, however many are asked for.
    EXPECT_TRUE(
        AsClient("GET", "/classes/LevelData?" + ours + "&limit=100000").body["results"].empty());
    size_t listed = 0;
    for (const auto& level : admin.Pending())
        if (level.Data["levelName"].get<std::string>().rfind(tag + "-", 0) == 0) ++listed;
    EXPECT_EQ(listed, 101u);
}

}  // namespace
}  // namespace lockstep::test
