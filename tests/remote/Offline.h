// Launches for playing through an outage: the device's offline copy beside the catalogue copy,
// against the test server or against an address where nothing answers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/embedded/OfflineCache.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "remote/Remote.h"

namespace lockstep::test {

// A port nothing listens on: every connection is refused, as when the server is down.
// A name a client may give a new record: Unique's letters and digits.
inline std::string UniqueObjectId(const std::string& stem) {
    std::string id = Unique(stem);
    std::erase(id, '-');
    return id;
}

// A new record of the class under the name `id`, with the keys of `data`.
inline CloudObject NamedRecord(const std::string& className, const std::string& id,
                               const nlohmann::json& data) {
    CloudObject record = CloudObject::Named(className, id);
    for (const auto& [key, value] : data.items()) record.Set(key, value);
    return record;
}

inline BackendSettings Unreachable() {
    BackendSettings settings = *TestServer();
    settings.Server = "http://127.0.0.1:1/parse";
    return settings;
}

// A run with the device's offline copy, against `settings` (the test server by default).
struct OfflineLaunch : RemoteLaunch {
    OfflineCache offline;

    OfflineLaunch(const fs::path& data, const std::string& secret,
                  std::optional<BackendSettings> other = std::nullopt)
        : RemoteLaunch(data, secret), offline(data / CatalogueCache::FileName) {
        if (other) settings = *other;
    }
    void Start() {
        BuildGameScene(engine, GameLayout(), &client);
        engine.GetScene().Find("Managers")->Add<GameStar>(settings, levelCopy.get(), &offline);
        engine.Frame(0);
        RunUntil(engine, [&] { return Released() || Failed(); });
    }
    // Runs until nothing waits on the device; false if something still does.
    bool Drained() {
        return RunUntil(
            engine, [&] { return offline.Waiting().empty(); }, 60);
    }
    Node& Mark() { return *engine.GetScene().Find("UIHome/OfflineMark"); }
};

// Records of the class whose keys equal `where`, as the operator counts them.
inline nlohmann::json Records(const std::string& className, const nlohmann::json& where) {
    return AsOperator("GET", "/classes/" + className, std::nullopt,
                      "where=" + http::Escape(where.dump()))["results"];
}

struct Outage : ::testing::Test {
    TempFolder folder;
    fs::path data = folder.path / "data";
    std::string secret = Unique("device");
    std::vector<std::string> sent;  // taken out of the review queue when the test ends
    std::string published;          // taken out of the catalogue when the test ends

    void SetUp() override {
        REQUIRE_SERVER();
        // A catalogue of one level at least for the device to keep.
        published = AsOperator("POST", "/classes/LevelData", TinyLevel(Unique("pub")))["objectId"];
    }
    void TearDown() override {
        if (!published.empty())
            AsOperator("PUT", "/classes/LevelData/" + published, nlohmann::json{{"public", false}});
        if (sent.empty()) return;
        RemoteAdmin(Env("LOCKSTEP_TEST_SERVER"), Env("LOCKSTEP_TEST_APP_ID"),
                    Env("LOCKSTEP_MASTER_KEY"))
            .Reject(sent);
    }
    std::unique_ptr<OfflineLaunch> Started(std::optional<BackendSettings> other = std::nullopt) {
        auto launch = std::make_unique<OfflineLaunch>(data, secret, other);
        launch->Start();
        return launch;
    }
};

}  // namespace lockstep::test
