// A grown catalogue imported on the server: only the levels not published yet are added, the
// server keeps their Chinese names, and the game reads them back with the levels that have none.
#include <sstream>

#include "admin/AdminCommands.h"
#include "platform/device/AtomicFile.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

struct ServerCatalogue : ::testing::Test {
    TempFolder folder;
    // Short enough for a level name (24 characters), unique to this run.
    const std::string tag =
        "g" + std::to_string(std::hash<std::string>{}(Unique("grow")) % 1000000000000) + "-";
    Lines made;
    std::string err;

    ~ServerCatalogue() override {
        // Published levels would stand in the way of the tests that count the catalogue.
        for (const auto& id : made)
            AsOperator("PUT", "/classes/LevelData/" + id, json{{"public", false}});
    }
    static json Named(const std::string& name, const std::string& nameZh) {
        json level = TinyLevel(name, false, false);
        if (!nameZh.empty()) level["levelNameZh"] = nameZh;
        level["chapter"] = 2;
        return level;
    }
    // Runs lockstep-admin on the server; gives what it printed.
    std::string Admin(Lines args) {
        args.insert(args.begin(), {"--server", Env("LOCKSTEP_TEST_SERVER"), "--app-id",
                                   Env("LOCKSTEP_TEST_APP_ID")});
        std::ostringstream out;
        std::ostringstream errors;
        EXPECT_EQ(RunAdmin(args, out, errors), 0) << errors.str();
        err = errors.str();
        return out.str();
    }
    // Imports the catalogue file of these levels, approved; gives the ids added.
    Lines Import(const std::vector<json>& levels) {
        const fs::path file = folder.path / "catalogue.json";
        WriteFileAtomically(file, json(levels).dump());
        std::istringstream lines(Admin({"import", file.string(), "--approve"}));
        Lines ids;
        for (std::string line; std::getline(lines, line);)
            ids.push_back(line.substr(0, line.find('\t')));
        made.insert(made.end(), ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(ServerCatalogue, AGrownCatalogueAddsOnlyItsNewLevelsWithTheirChineseNames) {
    REQUIRE_SERVER();
    const Lines old = Import({Named(tag + "One", "一"), Named(tag + "Two", "")});
    ASSERT_EQ(old.size(), 2u);
    const Lines added =
        Import({Named(tag + "One", "一"), Named(tag + "Two", ""), Named(tag + "Three", "三")});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_NE(err.find("left out 2 levels published already"), std::string::npos) << err;
    EXPECT_EQ(AsOperator("GET", "/classes/LevelData/" + added[0])["levelNameZh"], "三");

    TempFolder data;
    RemoteLaunch launch(data.path, Unique("device"));
    launch.Start();
    ASSERT_TRUE(launch.Released()) << launch.trace.str();
    Lines names;
    Lines ids;
    for (const auto& level : Player().LevelDatas)
        if (level->LevelName.rfind(tag, 0) == 0) {
            names.push_back(level->NameIn(true));
            ids.push_back(level->ObjectId);
        }
    EXPECT_EQ(names, (Lines{"一", tag + "Two", "三"}));
    EXPECT_EQ(ids, (Lines{old[0], old[1], added[0]}));

    const fs::path exported = folder.path / "exported.json";
    Admin({"export", exported.string()});
    Lines exportedZh;
    for (const auto& level : json::parse(*ReadWholeFile(exported)))
        if (level["levelName"].get<std::string>().rfind(tag, 0) == 0)
            exportedZh.push_back(level.value("levelNameZh", "-"));
    EXPECT_EQ(exportedZh, (Lines{"一", "-", "三"}));
}

}  // namespace
}  // namespace lockstep::test
