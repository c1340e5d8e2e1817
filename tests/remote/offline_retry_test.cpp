// What waits on the device while the server is away: a write whose request id the server kept
// without applying it still lands, and a level sent or changed again while its write waits leaves
// one write to send.
#include "game/levels/LevelStatus.h"
#include "platform/base/ErrorLog.h"
#include "puzzle/LevelRecord.h"
#include "remote/Offline.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

TEST_F(Outage, AWriteWhoseRequestIdWasKeptButNotAppliedStillLands) {
    const std::string name = Unique("kept");
    const std::string copyId = UniqueObjectId("copy");
    const std::string request = Unique("request");
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        launch->Wait(Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
        // The server keeps the id before its rules refuse the write, as it keeps the id of a
        // write its process died before applying.
        CloudObject refused = NamedRecord("LevelData", copyId, TinyLevel(name, true, true));
        EXPECT_EQ(CodeOf([&] { launch->Wait(launch->store.SaveOnce(refused, request)); }),
                  BackendCode::OperationForbidden);
        CloudObject good = NewRecord("LevelData", TinyLevel(name, true, false));
        EXPECT_EQ(CodeOf([&] { launch->Wait(launch->store.SaveOnce(good, request)); }),
                  BackendCode::DuplicateRequest);
        ASSERT_TRUE(Records("LevelData", {{"levelName", name}, {"public", true}}).empty());
        launch->offline.Push({0, request, "LevelData", copyId, TinyLevel(name, true, false),
                              Player().EditorLevelDatas.back()->ObjectId, true});
    }
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    ASSERT_TRUE(launch->Drained());
    const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    sent.push_back(copies[0]["objectId"]);
    EXPECT_EQ(copies[0]["objectId"], copyId);
    EXPECT_EQ(Player().EditorLevelDatas.back()->SentId, copyId);
}

TEST_F(Outage, ALevelSentAndChangedAgainWhileItWaitsLeavesOneWriteOfEach) {
    const std::string name = Unique("again");
    std::string ownId;
    {
        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        launch->Wait(Player().CreateLevelData(ReadLevelRecord(TinyLevel(name, false, false), "")));
        ownId = Player().EditorLevelDatas.back()->ObjectId;
    }
    {
        auto launch = Started(Unreachable());
        ASSERT_TRUE(launch->Released());
        const LevelRef own = Player().EditorLevelDatas.at(0);
        EXPECT_FALSE(Player().IsSendWaiting(*own));
        // Leaving the editor twice, then sending twice: the later of each is what goes out.
        for (const bool runnable : {false, true}) {
            own->Runnable = runnable;
            launch->Wait(Player().UpdateLevelData(own));
        }
        for (const bool runnable : {false, true}) {
            own->Runnable = runnable;
            launch->Wait(Player().SendToServer(own));
        }
        const auto waiting = launch->offline.Waiting();
        ASSERT_EQ(waiting.size(), 2u);
        EXPECT_FALSE(waiting[0].Create);
        EXPECT_EQ(waiting[0].Keys["runnable"], true);
        EXPECT_TRUE(waiting[1].Create);
        EXPECT_EQ(waiting[1].Keys["runnable"], true);
        EXPECT_TRUE(IsChosenObjectId(waiting[1].ObjectId)) << waiting[1].ObjectId;
        EXPECT_TRUE(Player().IsSendWaiting(*own));
        EXPECT_EQ(StatusText(*own, Player().SentLevelDatas, Player().IsSendWaiting(*own)),
                  "Waiting to send");
    }
    auto launch = Started();
    ASSERT_TRUE(launch->Released());
    ASSERT_TRUE(launch->Drained());
    const json copies = Records("LevelData", {{"levelName", name}, {"public", true}});
    ASSERT_EQ(copies.size(), 1u) << copies.dump();
    sent.push_back(copies[0]["objectId"]);
    EXPECT_EQ(copies[0]["runnable"], true);
    const LevelRef own = Player().EditorLevelDatas.at(0);
    EXPECT_EQ(own->SentId, copies[0]["objectId"]);
    EXPECT_FALSE(Player().IsSendWaiting(*own));
    EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + ownId)["runnable"], true);
    EXPECT_TRUE(launch->engine.Errors().Messages().empty())
        << launch->engine.Errors().Messages().front();
}

}  // namespace
}  // namespace lockstep::test
