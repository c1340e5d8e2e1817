// Starting over: the player's reset is the one thing that lowers the unlock level, on the record
// and on the device, while a lower level from play still never overwrites a higher one.
#include "core/Launch.h"
#include "game/core/Const.h"

namespace lockstep::test {
namespace {

struct ResetProgress : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    fs::path catalogue = fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json";

    std::unique_ptr<Launch> Started() {
        auto launch = std::make_unique<Launch>(data, catalogue);
        launch->Start();
        return launch;
    }
    int Stored(Launch& launch) {
        return launch.Read("UserData", Player().UserData->ObjectId()).Get("unlockLevelId");
    }
    // Raised the way a passed level raises it, and waited for until stored.
    void Raise(Launch& launch, int level) {
        Player().UnlockLevelId = level;
        Player().SetUnlockLevelId(level);
        ASSERT_TRUE(RunUntil(
            launch.engine, [&] { return Stored(launch) == level; }, 1.0));
    }
};

TEST_F(ResetProgress, LowersTheRecordThatALowerLevelFromPlayLeavesAlone) {
    {
        auto launch = Started();
        Raise(*launch, 4);
        Player().SetUnlockLevelId(2);
        Seconds(launch->engine, 0.5);
        ASSERT_EQ(Stored(*launch), 4) << "the protective rule";

        Player().ResetProgress();
        EXPECT_EQ(Player().UnlockLevelId, 1);
        RunUntil(
            launch->engine, [&] { return Stored(*launch) == 1; }, 1.0);
        EXPECT_EQ(Stored(*launch), 1);
        EXPECT_EQ(launch->device.Prefs.GetInt(Const::UnlockLevelId, 0), 1);
        EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
        // Play goes on from there and raises it again.
        Raise(*launch, 2);
    }
    auto again = Started();
    EXPECT_EQ(Player().UnlockLevelId, 2);
}

TEST_F(ResetProgress, ASaveStillRetryingFromBeforeDoesNotBringTheOldLevelBack) {
    auto launch = Started();
    launch->faulty.Faults = {{"save UserData", {1, 1}}};
    Player().UnlockLevelId = 5;
    Player().SetUnlockLevelId(5);
    launch->engine.Frame(Clock::FixedStep);
    ASSERT_EQ(launch->device.Prefs.GetInt(Const::UnsavedUnlockLevelId, 0), 5);

    Player().ResetProgress();
    // Past the raise's retry, which would have stored 5.
    Seconds(launch->engine, 3.0);
    EXPECT_EQ(Stored(*launch), 1);
    EXPECT_EQ(Player().UnlockLevelId, 1);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
    launch.reset();
    launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 1);
}

TEST_F(ResetProgress, WithoutAPlayerTheDeviceStartsOver) {
    Launch launch(data, catalogue);
    launch.Open();
    Player().SetUnlockLevelId(4);
    Player().ResetProgress();
    EXPECT_EQ(Player().UnlockLevelId, 1);
    EXPECT_EQ(launch.device.Prefs.GetInt(Const::UnlockLevelId, 0), 1);
    EXPECT_TRUE(launch.Calls().empty());
}

}  // namespace
}  // namespace lockstep::test
