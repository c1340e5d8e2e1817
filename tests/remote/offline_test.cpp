// Playing through an outage: a launch that cannot reach the server plays on what the last launch
// that could kept on the device, with the offline mark on the home screen, and what it played
// reaches the server at the next launch that reaches it, each write once.
#include "game/levels/UIHome.h"
#include "platform/backend/embedded/OfflineCache.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "platform/base/ErrorLog.h"
#include "platform/widgets/Label.h"
#include "puzzle/LevelRecord.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// A port nothing listens on: every connection is refused, as when the server is down.
BackendSettings Unreachable() {
    BackendSettings settings = *TestServer();
    settings.Server = "http://127.0.0.1:1/parse";
    return settings;
}

// A run with the device's offline copy, against `settings` (the test server by default).
struct OfflineLaunch : RemoteLaunch {
    OfflineCache offline;

    OfflineLaunch(const fs::path& data, const std::string& secret,
                  std::optional<BackendSettings> other = std::nullopt)
        : RemoteLaunch(data, secret), offline(data / CatalogueCache::FileName) {
        if (other) settings = *other;
    }
    void Start() {
        BuildGameScene(engine, GameLayout(), &client);
        engine.GetScene().Find("Managers")->Add<GameStar>(settings, levelCopy.get(), &offline);
        engine.Frame(0);
        RunUntil(engine, [&] { return Released() || Failed(); });
    }
    // Runs until nothing waits on the device; false if something still does.
    bool Drained() {
        return RunUntil(
            engine, [&] { return offline.Waiting().empty(); }, 60);
    }
    Node& Mark() { return *engine.GetScene().Find("UIHome/OfflineMark"); }
};

// Records of the class whose keys equal `where`, as the operator counts them.
json Records(const std::string& className, const json& where) {
    return AsOperator("GET", "/classes/" + className, std::nullopt,
                      "where=" + http::Escape(where.dump()))["results"];
}

struct Outage : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string secret = Unique("device");
    std::vector<std::string> sent;  // taken out of the review queue when the test ends
    std::string published;          // taken out of the catalogue when the test ends

    void SetUp() override {
        REQUIRE_SERVER();
        // A catalogue of one level at least for the device to keep.
        published = AsOperator("POST", "/classes/LevelData", TinyLevel(Unique("pub")))["objectId"];
    }
    void TearDown() override {
        if (!published.empty())
            AsOperator("PUT", "/classes/LevelData/" + published, json{{"public", false}});
        if (sent.empty()) return;
        RemoteAdmin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                    Env("LOCKSTEP_MASTER_KEY"))
            .Reject(sent);
    }
    std::unique_ptr<OfflineLaunch> Started(std::optional<BackendSettings> other = std::nullopt) {
        auto launch = std::make_unique<OfflineLaunch>(data, secret, other);
        launch->Start();
        return launch;
    }
};

TEST_F(Outage, ALaunchWithoutTheServerPlaysFromTheDeviceAndItsPlayArrivesOnceAfter) {
    const std::string name = Unique("off");
    std::string ownId;
    std::string userData;
    std::vector<std::string> catalogue;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released()) << launch->trace.str();
        launch->Wait(Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
        ownId = Player().EditorLevelDatas.back()->ObjectId;
        userData = Player().UserData->ObjectId();
        for (const auto& level : Player().LevelDatas) catalogue.push_back(level->ObjectId);
        ASSERT_FALSE(catalogue.empty());
        EXPECT_FALSE(launch->Mark().ActiveSelf());
    }
    const std::string played = catalogue.front();
    {
        auto launch = Started(Unreachable());
        ASSERT_TRUE(launch->Released()) << launch->trace.str();
        EXPECT_FALSE(launch->Failed());
        EXPECT_TRUE(Player().IsOffline);
        std::vector<std::string> listed;
        for (const auto& level : Player().LevelDatas) listed.push_back(level->ObjectId);
        EXPECT_EQ(listed, catalogue);
        ASSERT_EQ(Player().EditorLevelDatas.size(), 1u);
        const LevelRef own = Player().EditorLevelDatas[0];
        EXPECT_EQ(own->LevelName, name);

        const int unlock = Player().UnlockLevelId + 1;
        Player().UnlockLevelId = unlock;
        Player().SetUnlockLevelId(unlock);
        Player().RecordBestMoves(played, 7);
        own->Runnable = true;
        launch->Wait(Player().UpdateLevelData(own));
        launch->Wait(Player().SendToServer(own));
        EXPECT_TRUE(own->SentId.empty()) << "the copy waits for the server";
        EXPECT_EQ(launch->offline.Waiting().size(), 2u);
        RunUntil(
            launch->engine, [] { return false; }, 1);
        EXPECT_TRUE(launch->Mark().ActiveInHierarchy());
        EXPECT_FALSE(launch->Mark().Get<Label>()->GetText().empty());
    }
    {
        // Kept across the restart, and still offline.
        auto launch = Started(Unreachable());
        ASSERT_TRUE(launch->Released());
        EXPECT_EQ(launch->offline.Waiting().size(), 2u);
        EXPECT_TRUE(Player().EditorLevelDatas.at(0)->Runnable);
    }
    auto launch = Started();
    ASSERT_TRUE(launch->Released()) << launch->trace.str();
    ASSERT_TRUE(launch->Drained());
    EXPECT_FALSE(Player().IsOffline);
    RunUntil(
        launch->engine, [] { return false; }, 1);
    EXPECT_FALSE(launch->Mark().ActiveSelf());
    // Progress and best result, applied by this launch on top of what the record held.
    RunUntil(launch->engine, [&] {
        const json record = AsOperator("GET", "/classes/UserData/" + userData);
        return record.value("bestMoves", json::object()).value(played, 0) == 7;
    });
    const json progress = AsOperator("GET", "/classes/UserData/" + userData);
    EXPECT_EQ(progress["bestMoves"][played], 7);
    EXPECT_EQ(progress["unlockLevelId"], Player().UnlockLevelId);
    // The own level's change, and exactly one sent copy, whose id the own level now holds.
    const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    sent.push_back(copies[0]["objectId"]);
    const json ownRecord = AsOperator("GET", "/classes/LevelData/" + ownId);
    EXPECT_EQ(ownRecord["runnable"], true);
    EXPECT_EQ(ownRecord["sentId"], copies[0]["objectId"]);
    EXPECT_EQ(Player().EditorLevelDatas.at(0)->SentId, copies[0]["objectId"]);
}

TEST_F(Outage, AServerBackDuringTheSessionTakesWhatWaitedAndTheMarkGoes) {
    const std::string name = Unique("back");
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        launch->Wait(Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
    }
    ServerBack back;
    ServerControl("stop");
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    ASSERT_TRUE(Player().IsOffline);
    const LevelRef own = Player().EditorLevelDatas.at(0);
    launch->Wait(Player().SendToServer(own));
    ASSERT_EQ(launch->offline.Waiting().size(), 1u);
    ServerControl("start");
    // The next attempt to reach the server signs the player in again and sends what waits.
    ASSERT_TRUE(launch->Drained());
    EXPECT_FALSE(Player().IsOffline);
    RunUntil(
        launch->engine, [] { return false; }, 1);
    EXPECT_FALSE(launch->Mark().ActiveSelf());
    const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    sent.push_back(copies[0]["objectId"]);
    EXPECT_EQ(own->SentId, copies[0]["objectId"]);
}

TEST_F(Outage, WithoutAnythingKeptTheSplashTellsTheProblemAsBefore) {
    auto launch = Started(Unreachable());
    EXPECT_TRUE(launch->Failed());
    EXPECT_FALSE(launch->Released());
    EXPECT_FALSE(Player().IsOffline);
}

TEST_F(Outage, AWriteWhoseAnswerWasLostIsNotMadeTwice) {
    const std::string name = Unique("lost");
    std::string ownId;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        launch->Wait(Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
        ownId = Player().EditorLevelDatas.back()->ObjectId;
        // The copy's create reached the server under its id, and the answer never came back.
        const QueuedWrite write{
            0, Unique("request"), "LevelData", "", TinyLevel(name, true, false), ownId};
        CloudObject first = NewRecord("LevelData", write.Keys);
        launch->Wait(launch->store.SaveOnce(first, write.RequestId));
        // The same create again, under the same id, is refused as a duplicate.
        CloudObject again = NewRecord("LevelData", write.Keys);
        EXPECT_EQ(CodeOf([&] { launch->Wait(launch->store.SaveOnce(again, write.RequestId)); }),
                  BackendCode::DuplicateRequest);
        launch->offline.Push(write);
    }
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    ASSERT_TRUE(launch->Drained());
    const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    sent.push_back(copies[0]["objectId"]);
    // The retry found the record the first attempt made.
    EXPECT_EQ(Player().EditorLevelDatas.at(0)->SentId, copies[0]["objectId"]);
    EXPECT_TRUE(launch->engine.Errors().Messages().empty());
}

}  // namespace
}  // namespace lockstep::test
