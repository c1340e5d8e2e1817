// A progress record that is gone or holds something else than a level number: start-up goes on
// with the best unlock level the device knows, the record is never overwritten with a level that
// might be lower than its own, and a later launch that can read it again applies what the device
// kept.
#include <algorithm>

#include "core/Launch.h"
#include "game/core/Const.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

struct BadProgress : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string userId;
    std::string recordId;

    // An account with its progress record at `unlock`, and what the device keeps of its own.
    void SetUp() override {
        Launch launch(data, fs::path());
        launch.Start();
        userId = Player().CurrentUser->ObjectId();
        recordId = Player().UserData->ObjectId();
        launch.device.Prefs.SetInt(Const::UnlockLevelId, 4);
        launch.device.Prefs.SetInt(Const::UnsavedUnlockLevelId, 6);
    }
    std::unique_ptr<Launch> Started() {
        auto launch = std::make_unique<Launch>(data, fs::path());
        launch->Start();
        return launch;
    }
    void SetRecord(const json& unlock) {
        Launch launch(data, fs::path());
        CloudObject record = CloudObject::Reference("UserData", recordId);
        record.Set("unlockLevelId", unlock);
        launch.Wait(launch.store.Save(record));
    }
    void PointUserAtAGoneRecord() {
        Launch launch(data, fs::path());
        CloudObject user = CloudObject::Reference(CloudObject::UserClass, userId);
        user.Set("userData", CloudObject::Reference("UserData", "gone000000"));
        launch.Wait(launch.store.Save(user));
    }
    json Stored(Launch& launch) { return launch.Read("UserData", recordId).Get("unlockLevelId"); }
};

TEST_F(BadProgress, StartUpGoesOnWithTheDevicesLevelAndLeavesTheRecordAlone) {
    struct Case {
        const char* what;
        json unlock;  // null: the user points at a record that is gone
    };
    const std::vector<Case> cases{
        {"a record that is gone", nullptr},
        {"a string", "12"},
        {"a fraction", 3.5},
        {"beyond 32 bits", int64_t{1} << 40},
        {"an array", json::array({12})},
        {"an object", json::object({{"level", 12}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        SetUp();
        if (c.unlock.is_null())
            PointUserAtAGoneRecord();
        else
            SetRecord(c.unlock);

        auto launch = Started();
        ASSERT_TRUE(launch->Released());
        EXPECT_FALSE(launch->Failed());
        EXPECT_EQ(Player().UnlockLevelId, 6);
        ASSERT_EQ(launch->engine.Errors().Messages().size(), 1u);
        EXPECT_NE(launch->engine.Errors().Messages()[0].find("progress record"), std::string::npos);

        // Passing a level raises the level in play and on the device, never in the record.
        Player().UnlockLevelId = 7;
        Player().SetUnlockLevelId(7);
        Seconds(launch->engine, 2.0);
        EXPECT_EQ(launch->device.Prefs.GetInt(Const::UnsavedUnlockLevelId, 0), 7);
        if (!c.unlock.is_null()) {
            EXPECT_EQ(Stored(*launch), c.unlock);
        }
        const auto calls = launch->Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "save UserData"), 0);
    }
}

TEST_F(BadProgress, ARecordReadableAgainGetsWhatTheDeviceKept) {
    SetRecord("12");
    Started();
    SetRecord(3);
    auto launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 6);
    RunUntil(
        launch->engine, [&] { return Stored(*launch) == 6; }, 1.0);
    EXPECT_EQ(Stored(*launch), 6);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
}

TEST_F(BadProgress, ASaveNeverWritesLessThanTheRecordHeld) {
    SetRecord(9);
    auto launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 9);
    Player().SetUnlockLevelId(5);
    Seconds(launch->engine, 1.0);
    EXPECT_EQ(Stored(*launch), 9);
}

}  // namespace
}  // namespace lockstep::test
