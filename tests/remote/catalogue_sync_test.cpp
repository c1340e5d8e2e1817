// Launches after the first: the device's copy of the published levels, brought up to date with
// what changed on the server, lists what a complete download gives, and an unchanged catalogue
// is not downloaded again.
#include <algorithm>

#include "platform/backend/embedded/CatalogueCache.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;

struct Seen {
    Ids ids;
    std::vector<std::string> names;
    int requests = 0;
    int64_t bytes = 0;
};

struct CatalogueSync : ::testing::Test {
    TempFolder data;
    const std::string device = Unique("device");
    Ids made;

    ~CatalogueSync() override {
        // Published levels would stand in the way of the tests that count the catalogue.
        for (const auto& id : made)
            AsOperator("PUT", "/classes/LevelData/" + id, json{{"public", false}});
    }
    std::string Publish(const std::string& name) {
        const std::string id =
            AsOperator("POST", "/classes/LevelData", TinyLevel(name))["objectId"];
        made.push_back(id);
        return id;
    }
    // A launch on `folder` (this test's device's own by default) until its data is in.
    Seen Launch(const fs::path& folder, const std::string& secret) {
        RemoteLaunch launch(folder, secret);
        launch.Start();
        EXPECT_TRUE(launch.Released()) << launch.trace.str();
        Seen seen;
        for (const auto& level : Player().LevelDatas) {
            seen.ids.push_back(level->ObjectId);
            seen.names.push_back(level->LevelName);
        }
        seen.requests = launch.store.RequestsMade();
        seen.bytes = launch.store.BytesReceived();
        return seen;
    }
    Seen Again() { return Launch(data.path, device); }
    // What a device that never launched gets.
    Seen Fresh() {
        TempFolder other;
        return Launch(other.path, Unique("device"));
    }
};

TEST_F(CatalogueSync, ARepeatLaunchWithNothingNewDownloadsNoLevelAndListsTheSame) {
    REQUIRE_SERVER();
    const std::string tag = Unique("s");
    Publish(tag + "a");
    const Seen first = Again();
    ASSERT_FALSE(first.ids.empty());
    // A name only the device's copy holds: seen again only if the record was not downloaded.
    {
        CatalogueCache cache(data.path / CatalogueCache::FileName);
        auto levels = cache.Levels();
        ASSERT_EQ(levels.size(), first.ids.size());
        levels.back().Keys["levelName"] = tag + "kept";
        cache.Update({levels.back()}, {}, cache.LastSync());
    }
    const Seen repeat = Again();
    EXPECT_EQ(repeat.ids, first.ids);
    EXPECT_EQ(repeat.names.back(), tag + "kept");
    // Signing in with the token, reading the progress, then one listing page per hundred levels:
    // at most 3 with the shipped hundred.
    const int pages = std::max(1, (static_cast<int>(first.ids.size()) + 99) / 100);
    EXPECT_LE(repeat.requests, 2 + pages);
    std::cout << "first launch: " << first.requests << " requests, " << first.bytes
              << " bytes; repeat: " << repeat.requests << " requests, " << repeat.bytes
              << " bytes\n";
}

TEST_F(CatalogueSync, ChangedNewAndWithdrawnLevelsReachTheDevice) {
    REQUIRE_SERVER();
    const std::string tag = Unique("s");
    const std::string renamed = Publish(tag + "a");
    const std::string withdrawn = Publish(tag + "b");
    const std::string kept = Publish(tag + "c");
    Again();
    AsOperator("PUT", "/classes/LevelData/" + renamed, json{{"levelName", tag + "A"}});
    AsOperator("PUT", "/classes/LevelData/" + withdrawn, json{{"public", false}});
    const std::string added = Publish(tag + "d");

    const Seen repeat = Again();
    const Seen fresh = Fresh();
    EXPECT_EQ(repeat.ids, fresh.ids);
    EXPECT_EQ(repeat.names, fresh.names);
    const auto at = [&](const std::string& id) {
        return std::find(repeat.ids.begin(), repeat.ids.end(), id) - repeat.ids.begin();
    };
    EXPECT_EQ(repeat.names[at(renamed)], tag + "A");
    EXPECT_EQ(at(withdrawn), static_cast<long>(repeat.ids.size()));
    EXPECT_LT(at(renamed), at(kept));
    EXPECT_EQ(repeat.ids.back(), added);
}

}  // namespace
}  // namespace lockstep::test
