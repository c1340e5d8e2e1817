// The catalogue comes in pages of the query's limit, as many as the published levels fill, oldest
// first; a catalogue shorter than one page costs one query, as it always did.
#include <algorithm>
#include <fstream>

#include "core/Launch.h"

namespace lockstep::test {
namespace {

using nlohmann::json;

// One row: both pieces one step from their goals.
json Published(int number) {
    json cells = json::array();
    for (int c = 0; c < 2; ++c)
        cells.push_back({{"RowIndex", 0}, {"ColIndex", c}, {"BlockId", 3 + c}});
    return {{"levelName", "level" + std::to_string(number)},
            {"row", 1},
            {"col", 2},
            {"map1", cells},
            {"map2", cells},
            {"public", true},
            {"checked", true},
            {"runnable", true}};
}

TEST(CataloguePages, EveryPublishedLevelArrivesInOrderOnePageAtATime) {
    struct Case {
        int levels;
        size_t queries;
    };
    for (const Case c :
         {Case{0, 1}, Case{3, 1}, Case{99, 1}, Case{100, 2}, Case{101, 2}, Case{250, 3}}) {
        SCOPED_TRACE(c.levels);
        TempFolder folder;
        json catalogue = json::array();
        for (int i = 0; i < c.levels; ++i) catalogue.push_back(Published(i));
        std::ofstream(folder.path / "catalogue.json") << catalogue.dump();
        Launch launch(folder.path / "data", folder.path / "catalogue.json");
        launch.Start();
        ASSERT_TRUE(launch.Released());

        std::vector<std::string> expected;
        for (int i = 0; i < c.levels; ++i) expected.push_back("level" + std::to_string(i));
        std::vector<std::string> names;
        for (const auto& level : Player().LevelDatas) names.push_back(level->LevelName);
        EXPECT_EQ(names, expected);
        const auto calls = launch.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "query LevelData"),
                  static_cast<long>(c.queries));
    }
}

}  // namespace
}  // namespace lockstep::test
