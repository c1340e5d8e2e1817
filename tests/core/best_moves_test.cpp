// The player's best moves per level on the embedded store: kept across launches, never lowered,
// carried by the unlock level's save and kept on the device while no save gets through, read as
// none where the record holds something else.
#include "core/Launch.h"
#include "game/core/Const.h"
#include "game/core/MapManager.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

struct BestMoves : ::testing::Test {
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
    json Stored(Launch& launch) {
        return launch.Read("UserData", Player().UserData->ObjectId()).Get("bestMoves");
    }
    // The first level won, and the second built, which raises the unlock level and saves it.
    void PassFirstLevel() {
        MapManager& map = *Managers::Instance()->MapManager;
        map.CreateMap(Player().LevelDatas[0], 1);
        Player().RecordBestMoves(Player().LevelDatas[0]->ObjectId, 4);
        map.CreateNextMap();
    }
    std::string First() const { return Player().LevelDatas[0]->ObjectId; }
};

TEST_F(BestMoves, OnlyEverImproveAndEachResultIsToldTheBest) {
    auto launch = Started();
    const std::string id = First();
    EXPECT_EQ(Player().GetBestMoves(id), std::nullopt);
    for (auto [moves, best] : {std::pair{7, 7}, {9, 7}, {5, 5}, {5, 5}, {6, 5}}) {
        SCOPED_TRACE(moves);
        EXPECT_EQ(Player().RecordBestMoves(id, moves), best);
        EXPECT_EQ(Player().GetBestMoves(id), best);
    }
    // A level never stored on the server has no id to keep its moves under, and a count past
    // what any solution needs would have the server refuse the whole record.
    EXPECT_EQ(Player().RecordBestMoves("", 3), 3);
    EXPECT_EQ(Player().RecordBestMoves("other", 100001), 100001);
    EXPECT_EQ(Player().BestMoves.size(), 1u);
}

TEST_F(BestMoves, GoWithTheUnlockLevelsSaveAndOutliveTheGame) {
    {
        auto launch = Started();
        PassFirstLevel();
        RunUntil(
            launch->engine,
            [&] {
                return Stored(*launch) == json{{First(), 4}};
            },
            1.0);
        EXPECT_EQ(Stored(*launch), (json{{First(), 4}}));
        EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedBestMoves));
    }
    auto launch = Started();
    EXPECT_EQ(Player().GetBestMoves(First()), 4);
    EXPECT_EQ(Player().RecordBestMoves(First(), 6), 4);
}

TEST_F(BestMoves, AreKeptOnTheDeviceUntilASaveGetsThroughEvenAtTheNextLaunch) {
    {
        auto launch = Started({{"save UserData", {1}}});
        PassFirstLevel();
        launch->engine.Frame(Clock::FixedStep);
        EXPECT_TRUE(launch->device.Prefs.HasKey(Const::UnsavedBestMoves));
        EXPECT_TRUE(Stored(*launch).is_null());
    }  // the game ends before any save got through
    // The next launch stores the unlock level and the moves together.
    auto launch = Started();
    EXPECT_EQ(Player().GetBestMoves(First()), 4);
    RunUntil(
        launch->engine,
        [&] {
            return Stored(*launch) == json{{First(), 4}};
        },
        1.0);
    EXPECT_EQ(Stored(*launch), (json{{First(), 4}}));
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedBestMoves));
}

// A level played again raises no unlock level, so nothing saves its better result this time.
TEST_F(BestMoves, AnImprovementThatRaisesNoLevelIsStoredAtTheNextLaunch) {
    {
        auto launch = Started();
        PassFirstLevel();
        RunUntil(
            launch->engine, [&] { return !Stored(*launch).is_null(); }, 1.0);
        Player().RecordBestMoves(First(), 3);
        RunUntil(
            launch->engine, [] { return false; }, 0.5);
        EXPECT_EQ(Stored(*launch), (json{{First(), 4}}));
    }
    auto launch = Started();
    EXPECT_EQ(Player().GetBestMoves(First()), 3);
    RunUntil(
        launch->engine,
        [&] {
            return Stored(*launch) == json{{First(), 3}};
        },
        1.0);
    EXPECT_EQ(Stored(*launch), (json{{First(), 3}}));
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedBestMoves));
}

TEST_F(BestMoves, AValueOfAnotherShapeReadsAsNone) {
    const struct {
        json stored;
        std::map<std::string, int> read;
    } cases[] = {
        {json(), {}},
        {5, {}},
        {"a3", {}},
        {json::array({1, 2}), {}},
        {json{{"a", "3"},
              {"b", -1},
              {"c", 0},
              {"d", 2.5},
              {"e", 4},
              {"f", 1LL << 40},
              {"g", 100001}},
         {{"e", 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        fs::remove_all(data);
        {
            auto launch = Started();
            if (!c.stored.is_null()) Player().UserData->Set("bestMoves", c.stored);
            launch->Wait(launch->client.Save(*Player().UserData));
        }
        auto launch = Started();
        EXPECT_EQ(Player().BestMoves, c.read);
        EXPECT_EQ(Player().UnlockLevelId, 1);
    }
}

TEST_F(BestMoves, ADamagedCopyOnTheDeviceReadsAsNone) {
    {
        Launch launch(data, catalogue);
        launch.device.Prefs.SetString(Const::UnsavedBestMoves, "{\"x\": 3");
    }
    auto launch = Started();
    EXPECT_TRUE(Player().BestMoves.empty());
}

// A reset while a failed save still waits to try again: that try must not bring them back.
TEST_F(BestMoves, AResetClearsThemFromTheDeviceAndTheRecord) {
    auto launch = Started({{"save UserData", {1, 1}}});
    PassFirstLevel();
    launch->engine.Frame(Clock::FixedStep);
    Player().ResetProgress();
    EXPECT_TRUE(Player().BestMoves.empty());
    EXPECT_FALSE(launch->device.Prefs.HasKey(Const::UnsavedBestMoves));
    RunUntil(
        launch->engine, [&] { return Stored(*launch) == json::object(); }, 4.0);
    EXPECT_EQ(Stored(*launch), json::object());
}

}  // namespace
}  // namespace lockstep::test
