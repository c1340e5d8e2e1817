// A player who holds the levels of an older catalogue starts a version that ships more: the new
// levels come after the old ones, whose places, records and progress stay, and the old ones take
// the names the new catalogue gives them while their boards are still the shipped ones.
#include "core/Launch.h"
#include "platform/device/AtomicFile.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

struct CatalogueGrowth : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    const json shipped =
        json::parse(*ReadWholeFile(fs::path(LOCKSTEP_ASSET_DIR) / "levels" / "catalogue.json"));

    // Shipped level `index` under the given names; no Chinese name when `nameZh` is empty.
    json Level(size_t index, const std::string& name, const std::string& nameZh = "") const {
        json level = shipped.at(index);
        level["levelName"] = name;
        level.erase("levelNameZh");
        if (!nameZh.empty()) level["levelNameZh"] = nameZh;
        level["chapter"] = index / 2 + 1;
        return level;
    }
    fs::path Catalogue(const std::string& file, const json& levels) const {
        const fs::path path = folder.path / file;
        WriteFileAtomically(path, levels.dump());
        return path;
    }
    static std::vector<std::string> Shown(bool chinese) {
        std::vector<std::string> names;
        for (const auto& level : Player().LevelDatas) names.push_back(level->NameIn(chinese));
        return names;
    }
    static std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const auto& level : Player().LevelDatas) ids.push_back(level->ObjectId);
        return ids;
    }
};

TEST_F(CatalogueGrowth, NewLevelsFollowTheOldOnesWhoseProgressAndRecordsStay) {
    std::vector<std::string> oldIds;
    {
        Launch launch(data, Catalogue("v1.json", json::array({Level(0, "One"), Level(1, "Two")})));
        launch.Start();
        ASSERT_TRUE(launch.Released());
        EXPECT_EQ(Shown(true), (std::vector<std::string>{"One", "Two"}));
        oldIds = Ids();
        Player().UserData->Set("unlockLevelId", 2);
        launch.Wait(launch.client.Save(*Player().UserData));
        // Level Two's boards changed in the store since: it is no longer the level shipped.
        CloudObject changed = CloudObject::Reference("LevelData", oldIds[1]);
        json map1 = Level(1, "")["map1"];
        map1[0]["BlockId"] = map1[0]["BlockId"] == 1 ? 0 : 1;
        changed.Set("map1", map1);
        launch.Wait(launch.store.Save(changed));
    }

    const json grown = json::array(
        {Level(0, "One", "一"), Level(1, "Two", "二"), Level(2, "Three", "三"), Level(3, "Four")});
    std::vector<std::string> ids;
    {
        Launch launch(data, Catalogue("v2.json", grown));
        launch.Start();
        ASSERT_TRUE(launch.Released());
        EXPECT_TRUE(launch.store.Problems().empty());
        EXPECT_EQ(Shown(false), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
        EXPECT_EQ(Shown(true), (std::vector<std::string>{"一", "Two", "三", "Four"}));
        ids = Ids();
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 2), oldIds);
        EXPECT_EQ(Player().UnlockLevelId, 2);
        EXPECT_EQ(launch.Read("LevelData", ids[0]).Get("chapter"), 1);
    }
    // Started again on the same catalogue, nothing is added twice.
    Launch again(data, Catalogue("v2.json", grown));
    again.Start();
    EXPECT_EQ(Ids(), ids);
}

}  // namespace
}  // namespace lockstep::test
