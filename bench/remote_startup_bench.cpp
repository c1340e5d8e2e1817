// Start-up against a real server beside the embedded store, each holding 100 published levels and
// 50 of the player's own: the time from the launch to the frame in which start-up hands the data
// to the splash, the backend calls the game made and the HTTP requests they took with the bytes
// those carried; and the same for a device's first launch, which signs up and makes its progress
// record. The splash's
// own 2 s floor is left out. The server is the one scripts/with-server starts; without it the
// remote benchmarks are skipped:
//
//     scripts/with-server build/i9/bench/remote_startup_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "StartupBench.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/backend/TracedBackend.h"
#include "platform/backend/embedded/CatalogueCache.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/backend/remote/RemoteAdmin.h"
#include "platform/backend/remote/RemoteBackend.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace {

using namespace lockstep;
using namespace lockstep::bench;
namespace fs = std::filesystem;
using nlohmann::json;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::optional<BackendSettings> Server() {
    if (Env("LOCKSTEP_TEST_SERVER").empty()) return std::nullopt;
    return BackendSettings{Env("LOCKSTEP_TEST_APP_ID"), Env("LOCKSTEP_TEST_APP_KEY"),
                           Env("LOCKSTEP_TEST_SERVER")};
}

// One run of the program on a data folder, wired as the program wires itself, on either store.
struct Launch {
    Engine engine;
    std::ostringstream trace;
    DeviceServices device;
    BackendSettings settings;
    std::unique_ptr<Backend> store;
    RemoteBackend* remote = nullptr;
    std::unique_ptr<TracedBackend> client;

    Launch(const fs::path& data, const std::string& secret,
           const std::optional<BackendSettings>& server, const fs::path& catalogue)
        : device(data, secret, engine.Errors()), settings(server.value_or(BackendSettings{})) {
        engine.Errors().Quiet = true;
        engine.GetTrace().SetOutput(&trace);
        if (server) {
            auto made = std::make_unique<RemoteBackend>(*server, engine.Tasks());
            remote = made.get();
            store = std::move(made);
            copy = std::make_unique<CatalogueCache>(data / CatalogueCache::FileName);
        } else {
            store = std::make_unique<EmbeddedBackend>(data / EmbeddedBackend::FileName,
                                                      engine.Tasks(), catalogue, engine.Errors());
        }
        client = std::make_unique<TracedBackend>(*store, engine.GetTrace());
        engine.Device = &device;
    }
    // The engine outlives the device services; it must not reach them after.
    ~Launch() { engine.Device = nullptr; }

    // Against the server, the device's copy of the catalogue, as the program keeps one.
    std::unique_ptr<CatalogueCache> copy;

    bool Start() { return StartUp(engine, *client, settings, copy.get()).has_value(); }
    int Calls() const {
        int calls = 0;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);)
            if (json::parse(line)["ev"] == "backend") ++calls;
        return calls;
    }
};

// A data folder with a signed-up device and its own levels, on the server or the embedded store
// that holds the catalogue.
struct Prepared : StoreFolder {
    std::string secret;
    std::optional<BackendSettings> server;
    std::vector<std::string> published;

    explicit Prepared(std::optional<BackendSettings> remote)
        : StoreFolder("lockstep-remote-"), server(std::move(remote)) {
        secret = "remote-bench-" + root.filename().string();
        const json levels = Catalogue("Published " + root.filename().string() + " ");
        if (server) {
            RemoteAdmin admin(server->Server, server->AppId, Env("LOCKSTEP_MASTER_KEY"));
            for (const auto& level : admin.Import(levels, true))
                published.push_back(level.ObjectId);
        } else {
            WriteFileAtomically(catalogue, levels.dump());
        }
        Launch first(data, secret, server, catalogue);
        if (!first.Start()) throw std::runtime_error("the first launch did not sign the device up");
        for (int i = 0; i < OwnLevels; ++i)
            Finish(first.engine, Managers::Instance()->PlayerData->CreateLevelData(
                                     Level("Own " + std::to_string(i + 1), false)));
    }
    ~Prepared() {
        // Out of the catalogue again, for whatever runs against the server next.
        if (server && !published.empty()) try {
                RemoteAdmin(server->Server, server->AppId, Env("LOCKSTEP_MASTER_KEY"))
                    .Reject(published);
            } catch (const std::exception&) {
            }
    }
};

// What the last launch asked of the store.
struct Counted {
    int calls = 0;
    int requests = 0;
    long long bytes = 0;

    void Take(const Launch& launch) {
        calls = launch.Calls();
        requests = launch.remote ? launch.remote->RequestsMade() : 0;
        bytes = launch.remote ? launch.remote->BytesMoved() : 0;
    }
    void Report(benchmark::State& state) const {
        state.counters["calls"] = calls;
        state.counters["requests"] = requests;
        state.counters["bytes"] = static_cast<double>(bytes);
    }
};

void Relaunches(benchmark::State& state, std::unique_ptr<Prepared>& prepared,
                const std::optional<BackendSettings>& server) {
    try {
        if (!prepared) prepared = std::make_unique<Prepared>(server);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Counted counted;
    for (auto _ : state) {
        auto launch = TimedLaunch<Launch>(state, prepared->data, prepared->secret, server,
                                          prepared->catalogue);
        if (!launch) break;
        counted.Take(*launch);
        launch.reset();  // not timed: leaving is not part of the launch
    }
    counted.Report(state);
}

// Each launch on a device of its own, new to the store.
void FirstLaunches(benchmark::State& state, std::unique_ptr<Prepared>& prepared,
                   const std::optional<BackendSettings>& server) {
    try {
        if (!prepared) prepared = std::make_unique<Prepared>(server);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Counted counted;
    int device = 0;
    for (auto _ : state) {
        const std::string name = "first-" + std::to_string(++device);
        const fs::path data = prepared->root / name;
        fs::create_directories(data);
        const auto start = std::chrono::steady_clock::now();
        auto launch = std::make_unique<Launch>(data, prepared->secret + "-" + name, server,
                                               prepared->catalogue);
        const bool released = launch->Start();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (!released || Managers::Instance()->PlayerData->LevelDatas.size() != PublishedLevels) {
            state.SkipWithError("the first launch did not deliver every level");
            break;
        }
        counted.Take(*launch);
        launch.reset();
    }
    counted.Report(state);
}

// One store per kind for every benchmark: a second catalogue on the same server would double
// what each launch lists.
std::unique_ptr<Prepared>& Shared(bool remote) {
    static std::unique_ptr<Prepared> embedded;
    static std::unique_ptr<Prepared> server;
    return remote ? server : embedded;
}

void BM_EmbeddedLaunchToData(benchmark::State& state) {
    Relaunches(state, Shared(false), std::nullopt);
}
BENCHMARK(BM_EmbeddedLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemoteLaunchToData(benchmark::State& state) {
    const auto server = Server();
    if (!server) {
        state.SkipWithError("no server: run under scripts/with-server");
        return;
    }
    Relaunches(state, Shared(true), server);
}
BENCHMARK(BM_RemoteLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EmbeddedFirstLaunchToData(benchmark::State& state) {
    FirstLaunches(state, Shared(false), std::nullopt);
}
BENCHMARK(BM_EmbeddedFirstLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemoteFirstLaunchToData(benchmark::State& state) {
    const auto server = Server();
    if (!server) {
        state.SkipWithError("no server: run under scripts/with-server");
        return;
    }
    FirstLaunches(state, Shared(true), server);
}
BENCHMARK(BM_RemoteFirstLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
