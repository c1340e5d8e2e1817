// What the server refuses a player, who holds the application id and key but not the master key:
// approving a level, changing or reading another player's records, finding users.
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
namespace Code = BackendCode;

// Sets up two players, told apart by their secrets, and tries through the game's own client what a
// player must not achieve. Each attempt is run inside CodeOf, which yields the error code to
// compare. The tests then read the records as the operator, because a refusal alone does not show
// that nothing was written.
struct Security : ::testing::Test {
    TempFolder folder;
    std::string first = Unique("first");
    std::string second = Unique("second");

    void SetUp() override { REQUIRE_SERVER(); }
    // The folder is named after the secret, so the two players never share local data.
    std::unique_ptr<RemoteLaunch> Started(const std::string& secret) {
        auto launch = std::make_unique<RemoteLaunch>(folder.path / secret, secret);
        launch->Start();
        return launch;
    }
};

TEST_F(Security, APlayerCannotApproveALevel) {
    auto launch = Started(first);
    ASSERT_TRUE(launch->Released());
    // The two ways to claim approval: in the record as first saved, and in a later change to a
    // draft that was saved properly.
    const struct {
        const char* what;
        bool sentChecked;  // made as approved, else approved by an update
    } cases[] = {{"a new level saved as approved", true}, {"an own level approved later", false}};
    for (const auto& c : cases) {
        // The name starts with "approved" so that the search of approved levels at the end can
        // recognise it.
        auto level = ReadLevelRecord(TinyLevel(Unique("approved"), true, c.sentChecked), "test");
        if (c.sentChecked) {
            EXPECT_EQ(CodeOf([&] { launch->Wait(Player().SendToServer(level)); }),
                      Code::OperationForbidden)
                << c.what;
            continue;
        }
        // TinyLevel made the level public; it is saved as an ordinary draft first, so that the
        // update below is refused for the approval alone.
        level->Public = false;
        launch->Wait(Player().CreateLevelData(level));
        level->Checked = true;
        EXPECT_EQ(CodeOf([&] { launch->Wait(Player().UpdateLevelData(level)); }),
                  Code::OperationForbidden)
            << c.what;
        // Read from the server, because the level in memory still says true after the refused
        // update.
        EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + level->ObjectId)["checked"], false);
    }
    // Nothing of it reached the catalogue.
    const json published =
        AsOperator("GET", "/classes/LevelData", std::nullopt,
                   "where=" + http::Escape(R"({"checked":true})") + "&limit=1000");
    // With start position 0, rfind only matches at the beginning: a name opening with "approved"
    // gives 0, any other gives npos.
    for (const auto& record : published["results"])
        EXPECT_NE(record.value("levelName", "").rfind("approved", 0), 0u) << record.dump();
}

TEST_F(Security, AnotherPlayerCannotChangeALevelOrReadProgressOrFindUsers) {
    std::string levelId, progressId, userId;
    json levelBefore;
    {
        auto launch = Started(first);
        ASSERT_TRUE(launch->Released());
        auto level = ReadLevelRecord(TinyLevel(Unique("owned"), false, false), "test");
        launch->Wait(Player().CreateLevelData(level));
        levelId = level->ObjectId;
        // These ids have to be taken while the first player's launch is running; after the next
        // launch Player() stands for the second player.
        progressId = Player().UserData->ObjectId();
        userId = Player().CurrentUser->ObjectId();
        // The whole record is kept, so a change to any field shows in the comparison at the end.
        levelBefore = AsOperator("GET", "/classes/LevelData/" + levelId);
    }
    auto launch = Started(second);
    ASSERT_TRUE(launch->Released());
    Backend& client = launch->client;
    // A level built by the second player but carrying the first player's id. Its name and public
    // flag differ from the stored ones, so an update that got through would be noticed.
    const auto ownedLevel = [&] {
        auto level = ReadLevelRecord(TinyLevel("taken over", true, false), "test");
        level->ObjectId = levelId;
        return level;
    };
    // A record the player may not see is, for all the player learns, one that does not exist.
    const int hidden = Code::ObjectNotFound;
    // Used where the refusal is open: writing to the user record and listing a whole class.
    // Reaching for a single hidden level, progress record or account gives the other code.
    const int forbidden = Code::OperationForbidden;
    const struct {
        const char* what;
        std::function<void()> call;
        int code;
    } cases[] = {
        {"update the first player's level",
         [&] { launch->Wait(Player().UpdateLevelData(ownedLevel())); }, hidden},
        {"read the first player's level, not yet approved",
         [&] { launch->Wait(client.Fetch(CloudObject::Reference("LevelData", levelId))); }, hidden},
        {"read the first player's progress",
         [&] { launch->Wait(client.Fetch(CloudObject::Reference("UserData", progressId))); },
         hidden},
        {"change the first player's progress",
         [&] {
             // The reference needs only the class and the id, so knowing an id is enough to
             // attempt a write.
             CloudObject progress = CloudObject::Reference("UserData", progressId);
             progress.Set("unlockLevelId", 99);
             launch->Wait(client.Save(progress));
         },
         hidden},
        {"read the first player's account",
         [&] {
             launch->Wait(client.Fetch(CloudObject::Reference(CloudObject::UserClass, userId)));
         },
         hidden},
        {"take the first player's level into the own list",
         [&] {
             // userId was read in the first launch, so the record being written is the first
             // player's account, not the second's.
             CloudObject user = CloudObject::Reference(CloudObject::UserClass, userId);
             user.AddToArray("editorLevelDatas", CloudObject::Reference("LevelData", levelId));
             launch->Wait(client.Save(user));
         },
         forbidden},
        {"list users",
         [&] {
             launch->Wait(client.Find({CloudObject::UserClass, {}, "", 0, 100, {}, {}}));
         },
         forbidden},
        {"list progress records",
         [&] {
             launch->Wait(client.Find({"UserData", {}, "", 0, 100, {}, {}}));
         },
         forbidden},
    };
    // The calls run only here, one by one inside CodeOf; what they capture by reference must live
    // until then. EXPECT lets the remaining cases run after a mismatch.
    for (const auto& c : cases) EXPECT_EQ(CodeOf(c.call), c.code) << c.what;

    EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + levelId), levelBefore);
    // The refused save asked for 99, so 1 shows that the progress was left alone. Likewise the
    // list below would hold 2 entries if the append had gone through.
    EXPECT_EQ(AsOperator("GET", "/classes/UserData/" + progressId)["unlockLevelId"], 1);
    EXPECT_EQ(AsOperator("GET", "/users/" + userId)["editorLevelDatas"].size(), 1u);
}

}  // namespace
}  // namespace lockstep::test
