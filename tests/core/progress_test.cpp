// The player's progress on the backend: where the unlock level comes from, how it is raised and
// kept when a save fails, and the guide flag read anew each time.
#include <fstream>

#include "core/Launch.h"
#include "game/core/Const.h"
#include "game/core/MapManager.h"

namespace lockstep::test {
namespace {

// Runs the game on a backend kept in a temporary folder and checks how the unlock level and guide
// flag move between memory, the device preferences and the UserData record. Launches in one test
// share the data folder, so what one stores the next finds, and a test closes one launch before
// opening the next. Setters return before the record is written, so the tests run frames until the
// store agrees. The last test compares player data across engines instead.
struct Progress : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    fs::path catalogue = fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json";

    std::unique_ptr<Launch> Started(
        const std::map<std::string, FaultyBackend::Fault>& faults = {}) {
        auto launch = std::make_unique<Launch>(data, catalogue);
        launch->faulty.Faults = faults;
        launch->Start();
        return launch;
    }
    // The progress record as the backend holds it.
    CloudObject Stored(Launch& launch) {
        return launch.Read("UserData", Player().UserData->ObjectId());
    }
    void SetPreference(const char* key, int value) {
        Launch launch(data, catalogue);
        launch.device.Prefs.SetInt(key, value);
    }
};

TEST_F(Progress, ANewAccountStartsFromTheDevicesUnlockLevel) {
    // With no preference the account starts at level 1, and a stored 5 is carried over as 5.
    // Wiping the folder gives the second pass a new account; otherwise it would find the first
    // one's record.
    for (auto [preference, expected] : {std::pair{0, 1}, std::pair{5, 5}}) {
        SCOPED_TRACE(preference);
        fs::remove_all(data);
        if (preference) SetPreference(Const::UnlockLevelId, preference);
        auto launch = Started();
        EXPECT_EQ(Player().UnlockLevelId, expected);
        const CloudObject record = Stored(*launch);
        EXPECT_EQ(record.Get("unlockLevelId"), expected);
        EXPECT_EQ(record.Get("guide"), 0);
    }
}

TEST_F(Progress, AnExistingAccountReadsItsRecordAndLeavesTheDeviceAlone) {
    {
        auto launch = Started();
        Player().UserData->Set("unlockLevelId", 3);
        launch->Wait(launch->client.Save(*Player().UserData));
    }
    // 9 is above the record's 3, so a start that took the device's value, or the larger of the
    // two, would show up as 9.
    SetPreference(Const::UnlockLevelId, 9);
    auto launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 3);
    EXPECT_EQ(launch->device.Prefs.GetInt(Const::UnlockLevelId, 0), 9);
}

TEST_F(Progress, PassingALevelRaisesTheUnlockLevelOnTheBackend) {
    auto launch = Started();
    MapManager& map = *Managers::Instance()->MapManager;
    map.CreateMap(Player().LevelDatas[0], 1);
    map.CreateNextMap();
    EXPECT_EQ(Player().UnlockLevelId, 2);
    RunUntil(
        launch->engine, [&] { return Stored(*launch).Get("unlockLevelId") == 2; }, 1.0);
    EXPECT_EQ(Stored(*launch).Get("unlockLevelId"), 2);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
}

TEST_F(Progress, AFailedSaveIsRetriedAndKeptOnTheDeviceMeanwhile) {
    auto launch = Started();
    // Set after the start, so the new record is already stored with level 1. The first two saves
    // of the raise fail, which gives the two errors counted at the end.
    launch->faulty.Faults = {{"save UserData", {1, 2}}};
    Player().UnlockLevelId = 4;
    Player().SetUnlockLevelId(4);
    // Two frames are enough for the save to fail and the level to be kept on the device, well
    // before the first retry.
    launch->engine.Frame(Clock::FixedStep);
    launch->engine.Frame(Clock::FixedStep);
    EXPECT_EQ(launch->device.Prefs.GetInt(Const::UnsavedUnlockLevelId, 0), 4);
    EXPECT_EQ(Stored(*launch).Get("unlockLevelId"), 1);
    // One second, then two: the third try gets through.
    RunUntil(
        launch->engine, [&] { return Stored(*launch).Get("unlockLevelId") == 4; }, 4.0);
    EXPECT_EQ(Stored(*launch).Get("unlockLevelId"), 4);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
    EXPECT_EQ(launch->engine.Errors().Messages().size(), 2u);
}

TEST_F(Progress, AnUnsavedUnlockLevelIsAppliedAtTheNextLaunchAndNeverLowersIt) {
    {
        auto launch = Started({{"save UserData", {1}}});
        Player().UnlockLevelId = 6;
        Player().SetUnlockLevelId(6);
        launch->engine.Frame(Clock::FixedStep);
    }  // the game ends before any save got through
    {
        auto launch = Started();
        EXPECT_EQ(Player().UnlockLevelId, 6);
        RunUntil(
            launch->engine, [&] { return Stored(*launch).Get("unlockLevelId") == 6; }, 1.0);
        EXPECT_EQ(Stored(*launch).Get("unlockLevelId"), 6);
    }
    // A leftover below the record is dropped: with 2 on the device and 6 stored, the level stays 6
    // and the key is removed.
    SetPreference(Const::UnsavedUnlockLevelId, 2);
    auto launch = Started();
    EXPECT_EQ(Player().UnlockLevelId, 6);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedUnlockLevelId));
}

TEST_F(Progress, TheGuideFlagIsAskedOfTheBackendEachTime) {
    auto launch = Started();
    EXPECT_EQ(launch->Wait(Player().GetIsGuide()), 0);
    // Another device of the same account completes the guide.
    CloudObject elsewhere = CloudObject::Reference("UserData", Player().UserData->ObjectId());
    // Written through a separate reference straight to the store, so the player's own UserData
    // object is not told. An answer taken from that object would still be 0 below.
    elsewhere.Set("guide", 1);
    launch->Wait(launch->store.Save(elsewhere));
    EXPECT_EQ(launch->Wait(Player().GetIsGuide()), 1);

    Player().SetIsGuide(0);
    RunUntil(
        launch->engine, [&] { return Stored(*launch).Get("guide") == 0; }, 1.0);
    EXPECT_EQ(Stored(*launch).Get("guide"), 0);
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::Guide));
}

TEST_F(Progress, WithoutAPlayerTheDeviceKeepsEverything) {
    Launch launch(data, catalogue);
    launch.Open();
    EXPECT_EQ(launch.Wait(Player().GetIsGuide()), 0);
    Player().SetIsGuide(1);
    EXPECT_EQ(launch.Wait(Player().GetIsGuide()), 1);
    Player().SetUnlockLevelId(4);
    EXPECT_EQ(launch.device.Prefs.GetInt(Const::UnlockLevelId, 0), 4);
    EXPECT_FLOAT_EQ(Player().GetMusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(Player().GetSoundValue(), 1.0f);
    // No request may reach the backend without a player, not even one that fails and falls back to
    // the device.
    EXPECT_TRUE(launch.Calls().empty());
}

// What one game keeps belongs to its scene: the next scene starts from nothing, with nobody
// resetting anything in between, and a scene still alive keeps its own.
TEST(FreshGame, EachSceneHasPlayerDataOfItsOwn) {
    auto open = [](Engine& engine) {
        BuildGameScene(engine, GameLayout());
        engine.Frame(0);
    };
    auto expectFresh = [](Engine& engine) {
        const PlayerData& player = Player();
        EXPECT_TRUE(player.LevelDatas.empty());
        EXPECT_TRUE(player.EditorLevelDatas.empty());
        EXPECT_EQ(player.UnlockLevelId, 0);
        EXPECT_EQ(Await(engine, Player().GetIsGuide()), 0);
        EXPECT_FLOAT_EQ(player.GetMusicValue(), 1.0f);
    };
    auto first = std::make_unique<Engine>();
    open(*first);
    // Held as a reference because Player() answers for the newer scene once a second one is open.
    // The values below differ from the defaults, so a leak into another scene would show.
    PlayerData& played = Player();
    played.LevelDatas.push_back(std::make_shared<LevelData>());
    played.EditorLevelDatas.push_back(std::make_shared<LevelData>());
    played.UnlockLevelId = 7;
    played.SetIsGuide(1);
    played.SetMusicValue(0.25f);
    {
        SCOPED_TRACE("beside a scene still alive");
        Engine second;
        open(second);
        expectFresh(second);
        EXPECT_EQ(played.UnlockLevelId, 7);
        EXPECT_FLOAT_EQ(played.GetMusicValue(), 0.25f);
    }
    // The reference to the first scene's data must not be used from here on.
    first.reset();
    SCOPED_TRACE("after the scene has gone");
    Engine third;
    open(third);
    expectFresh(third);
}

}  // namespace
}  // namespace lockstep::test
