// Playing through an outage: a launch that cannot reach the server plays on what the last launch
// that could kept on the device, with the offline mark on the home screen, and what it played
// reaches the server at the next launch that reaches it, each write once.
#include "remote/Offline.h"
#include "game/levels/UIHome.h"
#include "platform/base/ErrorLog.h"
#include "platform/widgets/Label.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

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

TEST_F(Outage, ACreateWhoseAnswerWasLostIsNotMadeTwice) {
    // The queued copy carries the request id of the attempt that landed, or the one a later
    // change of the waiting copy gave it.
    for (const bool sameRequest : {true, false}) {
        SCOPED_TRACE(sameRequest ? "the request id it landed under" : "another request id");
        const std::string name = Unique("lost");
        const std::string copyId = UniqueObjectId("copy");
        std::string ownId;
        {
            auto launch = Started();
            ASSERT_TRUE(launch->Released());
            launch->Wait(
                Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
            ownId = Player().EditorLevelDatas.back()->ObjectId;
            // The copy's create reached the server under its name, and the answer never came.
            const QueuedWrite write{
                0,   Unique("request"), "LevelData", copyId, TinyLevel(name, true, false), ownId,
                true};
            CloudObject first = NamedRecord("LevelData", copyId, write.Keys);
            launch->Wait(launch->store.SaveOnce(first, write.RequestId));
            QueuedWrite queued = write;
            if (!sameRequest) queued.RequestId = Unique("request");
            launch->offline.Push(queued);
        }
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        ASSERT_TRUE(launch->Drained());
        const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
        ASSERT_EQ(copies.size(), 1u) << copies.dump();
        sent.push_back(copies[0]["objectId"]);
        EXPECT_EQ(copies[0]["objectId"], copyId);
        const auto own = std::ranges::find_if(
            Player().EditorLevelDatas, [&](const LevelRef& l) { return l->ObjectId == ownId; });
        ASSERT_NE(own, Player().EditorLevelDatas.end());
        EXPECT_EQ((*own)->SentId, copyId);
        EXPECT_TRUE(launch->engine.Errors().Messages().empty())
            << launch->engine.Errors().Messages().front();
    }
}

}  // namespace
}  // namespace lockstep::test
