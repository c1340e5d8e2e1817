// A store with rows in it that the game never wrote: the game still starts, plays the levels it
// can build and names each row it passed over.
#include <gtest/gtest.h>

#include <algorithm>

#include "Run.h"
#include "platform/backend/embedded/Sqlite.h"

namespace lockstep::e2e {
namespace {

// Published, and older than every shipped level, so each would come first in the home list.
void Plant(const std::filesystem::path& store, const std::string& id, const std::string& data) {
    sqlite::Database db(store);
    db.Prepare(
          "INSERT INTO records (class, id, data, created, updated, seq) VALUES "
          "('LevelData', ?, ?, '2000-01-01T00:00:00.000Z', '2000-01-01T00:00:00.000Z', "
          "(SELECT COALESCE(MAX(seq), 0) + 1 FROM records))")
        .Bind(1, id)
        .Bind(2, data)
        .Run();
}

TEST(DamagedStore, TheGameStartsAndPlaysTheGoodLevelsNamingEachBadRow) {
    TestDir();
    Admin("init");
    const std::string shipped = Admin("catalogue");
    const auto store = TestDir(false) / "data" / "store.sqlite";
    Plant(store, "NotJson000", "not json");
    Plant(store, "BadUtf8000", "{\"public\": true, \"checked\": true, \"levelName\": \"a\xff\"}");
    Plant(store, "TooBig0000", R"({"public": true, "checked": true, "row": 8, "col": 8})");

    const Outcome run = RunGame(WinFirstLevel, "", Launch::Again);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string id : {"NotJson000", "BadUtf8000", "TooBig0000"}) {
        const auto errors = run.Events("error");
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const nlohmann::json& e) {
                                    return e["message"].get<std::string>().find(id) !=
                                           std::string::npos;
                                }))
            << id << "\n"
            << run.errors;
    }
    // The home list begins with the first shipped level, as on a store without them.
    const std::string first = shipped.substr(shipped.find('\t') + 1);
    std::string firstRow;
    for (const auto& row : run.Events("row"))
        if (row["index"] == 0) firstRow = row["text"];
    EXPECT_EQ(firstRow, "1-" + first.substr(0, first.find('\t')));
    const auto calls = run.Events("backend");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["op"], "save");  // the second level unlocked
    EXPECT_EQ(calls.back()["class"], "UserData");
    EXPECT_TRUE(calls.back()["ok"].get<bool>());
}

}  // namespace
}  // namespace lockstep::e2e
