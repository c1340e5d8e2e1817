// What a launch costs on the wire: the requests of a device's first launch and of its next ones,
// and that the player finds the same progress and levels after them. The catalogue is whatever
// the server holds, so its pages are counted from what the launch listed.
#include <algorithm>

#include "game/core/Const.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

// The catalogue query's pages for the levels listed: asked whole, it learns how many there are
// with the first page, so a full last page ends it.
int CataloguePages() {
    const int limit = CloudQuery().Limit;
    return std::max(1, (static_cast<int>(Player().LevelDatas.size()) + limit - 1) / limit);
}

struct StartupRequests : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string secret = Unique("device");

    void SetUp() override { REQUIRE_SERVER(); }
};

TEST_F(StartupRequests, EachLaunchMakesItsRequestsAndFindsTheSameProgressAndLevels) {
    struct Step {
        const char* name;
        int signInRequests;  // besides the catalogue's pages
        bool addOwnLevel;    // made after the launch, for the next ones to list
    };
    const std::vector<Step> steps{
        // Log-in refused, sign-up, the progress record and the user's link to it.
        {"first launch", 4, true},
        // The session, and the user with its progress and its own levels at once.
        {"repeat launch", 2, false},
        {"third launch", 2, false},
    };
    std::string progressId;
    std::string ownName = Unique("own");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        RemoteLaunch launch(data, secret);
        launch.Start();
        ASSERT_TRUE(launch.Released());
        EXPECT_EQ(launch.store.RequestsMade(), step.signInRequests + CataloguePages());
        EXPECT_GT(launch.store.BytesMoved(), 0);

        ASSERT_TRUE(Player().UserData);
        if (progressId.empty()) progressId = Player().UserData->ObjectId();
        EXPECT_EQ(Player().UserData->ObjectId(), progressId);
        EXPECT_EQ(Player().UnlockLevelId, 1);
        if (step.addOwnLevel) {
            EXPECT_TRUE(Player().EditorLevelDatas.empty());
            launch.Wait(
                Player().CreateLevelData(ReadLevelRecord(TinyLevel(ownName, false, false), "")));
        } else {
            ASSERT_EQ(Player().EditorLevelDatas.size(), 1u);
            EXPECT_EQ(Player().EditorLevelDatas[0]->LevelName, ownName);
        }
    }
}

// The query sent ahead travels beside the call in flight and answers the Find that follows with
// no request of its own, and with the same records as a Find of its own.
TEST_F(StartupRequests, AQuerySentAheadAnswersTheFindThatFollowsInOneRequest) {
    Engine engine;
    RemoteBackend client(*TestServer(), engine.Tasks());
    CloudObject user = Await(engine, client.SignUp(Unique("player"), "pw"));
    CloudQuery query;
    query.ClassName = "LevelData";
    query.EqualTo.emplace_back("public", true);
    query.AscendingBy = "createdAt";
    query.Limit = 5;

    const auto alone = Await(engine, client.Find(query));
    const int before = client.RequestsMade();
    client.Expect(query);
    Await(engine, client.Fetch(user));
    const auto ahead = Await(engine, client.Find(query));
    EXPECT_EQ(client.RequestsMade() - before, 2);
    ASSERT_EQ(ahead.size(), alone.size());
    for (size_t i = 0; i < ahead.size(); ++i) EXPECT_EQ(ahead[i].ObjectId(), alone[i].ObjectId());

    // Taken once: the next Find asks the server anew.
    Await(engine, client.Find(query));
    EXPECT_EQ(client.RequestsMade() - before, 3);
}

}  // namespace
}  // namespace lockstep::test
