// Start-up against a real server beside the embedded store, each holding 100 published levels and
// 50 of the player's own: the time from the launch to the frame in which start-up hands the data
// to the splash, the backend calls the game made and the HTTP requests they took. The splash's
// own 2 s floor is left out. The server is the one scripts/with-server starts; without it the
// remote benchmarks are skipped:
//
//     scripts/with-server build/i9/bench/remote_startup_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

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
#include <thread>

#include "GameScene.h"
#include "core/GameStar.h"
#include "core/LevelRecord.h"
#include "core/Managers.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "platform/AtomicFile.h"
#include "platform/DeviceServices.h"
#include "platform/Engine.h"
#include "platform/TracedBackend.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/RemoteAdmin.h"
#include "platform/backend/RemoteBackend.h"
#include "ui/UISplash.h"

namespace {

using namespace lockstep;
namespace fs = std::filesystem;
using nlohmann::json;

constexpr int PublishedLevels = 100;
constexpr int OwnLevels = 50;
constexpr int BoardSize = 7;
// Start-up needs a handful of frames with work; this many means it is stuck.
constexpr int FrameLimit = 600;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A 7 x 7 level; a published one can be played, an own one is all None, as the editor makes it.
LevelRef Level(const std::string& name, bool published) {
    auto level = std::make_shared<LevelData>();
    level->LevelName = name;
    level->Row = level->Col = BoardSize;
    for (int map = 1; map <= 2; ++map)
        for (int r = 0; r < BoardSize; ++r)
            for (int c = 0; c < BoardSize; ++c) {
                auto cell = std::make_shared<CellData>();
                cell->RowIndex = r;
                cell->ColIndex = c;
                BlockType kind = BlockType::None;
                if (published)
                    kind = r == 0 && c == 0                           ? BlockType::Start
                           : r == BoardSize - 1 && c == BoardSize - 1 ? BlockType::End
                                                                      : BlockType::Road;
                cell->BlockId = static_cast<int32_t>(kind);
                level->AddMapCell(map, cell);
            }
    return level;
}

json Catalogue(const std::string& stem) {
    json levels = json::array();
    for (int i = 0; i < PublishedLevels; ++i) {
        const LevelRef level = Level(stem + std::to_string(i + 1), true);
        levels.push_back({{"levelName", level->LevelName},
                          {"row", level->Row},
                          {"col", level->Col},
                          {"map1", EncodeGrid(*level, 1)},
                          {"map2", EncodeGrid(*level, 2)},
                          {"public", true},
                          {"checked", true},
                          {"runnable", true}});
    }
    return levels;
}

const Layout& GameLayout() {
    static const Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    return layout;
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
        } else {
            store = std::make_unique<EmbeddedBackend>(data / EmbeddedBackend::FileName,
                                                      engine.Tasks(), catalogue);
        }
        client = std::make_unique<TracedBackend>(*store, engine.GetTrace());
        engine.Device = &device;
        PlayerData::Attach(engine, device, *client);
    }
    // The player store is static: the next launch must not find this one's services in it.
    ~Launch() {
        engine.Device = nullptr;
        PlayerData::Detach();
    }

    UISplash& Splash() { return *Managers::Instance()->UIManager->UISplash; }

    // Runs frames until `done`; while a request is out and nothing has come back it waits for
    // the answer instead, as the window's loop sleeps until there is work.
    template <class Done>
    bool RunUntil(Done done) {
        for (int frames = 0; frames < FrameLimit;) {
            if (done()) return true;
            if (engine.Tasks().Outside() > 0 && !engine.Tasks().HasPosted()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            engine.Frame(Clock::FixedStep);
            ++frames;
        }
        return done();
    }
    bool Start() {
        BuildGameScene(engine, GameLayout());
        engine.GetScene().Find("Managers")->Add<GameStar>(settings);
        engine.Frame(0);
        RunUntil([&] { return Splash()._canHide || Splash().IsProblemShown(); });
        return Splash()._canHide;
    }
    void Finish(Task<void> task) {
        bool done = false;
        std::exception_ptr failure;
        engine.Spawn([](Task<void> t, bool& finished, std::exception_ptr& error) -> Task<void> {
            try {
                co_await std::move(t);
            } catch (...) {
                error = std::current_exception();
            }
            finished = true;
        }(std::move(task), done, failure));
        RunUntil([&] { return done; });
        if (failure) std::rethrow_exception(failure);
        if (!done) throw std::runtime_error("a backend call never completed");
    }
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
struct Prepared {
    fs::path root;
    fs::path data;
    fs::path catalogue;
    std::string secret;
    std::optional<BackendSettings> server;
    std::vector<std::string> published;

    explicit Prepared(std::optional<BackendSettings> remote) : server(std::move(remote)) {
        std::string pattern = (fs::temp_directory_path() / "lockstep-remote-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        root = pattern;
        data = root / "data";
        catalogue = root / "catalogue.json";
        fs::create_directories(data);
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
            first.Finish(PlayerData::CreateLevelData(Level("Own " + std::to_string(i + 1), false)));
    }
    ~Prepared() {
        // Out of the catalogue again, for whatever runs against the server next.
        if (server && !published.empty()) try {
                RemoteAdmin(server->Server, server->AppId, Env("LOCKSTEP_MASTER_KEY"))
                    .Reject(published);
            } catch (const std::exception&) {
            }
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

void Relaunches(benchmark::State& state, std::unique_ptr<Prepared>& prepared,
                const std::optional<BackendSettings>& server) {
    try {
        if (!prepared) prepared = std::make_unique<Prepared>(server);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    int calls = 0;
    int requests = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto launch =
            std::make_unique<Launch>(prepared->data, prepared->secret, server, prepared->catalogue);
        const bool released = launch->Start();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (!released || PlayerData::LevelDatas.size() != PublishedLevels ||
            PlayerData::EditorLevelDatas.size() != OwnLevels) {
            state.SkipWithError("start-up did not deliver every level");
            break;
        }
        calls = launch->Calls();
        requests = launch->remote ? launch->remote->RequestsMade() : 0;
        launch.reset();  // not timed: leaving is not part of the launch
    }
    state.counters["calls"] = calls;
    state.counters["requests"] = requests;
}

void BM_EmbeddedLaunchToData(benchmark::State& state) {
    static std::unique_ptr<Prepared> prepared;
    Relaunches(state, prepared, std::nullopt);
}
BENCHMARK(BM_EmbeddedLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RemoteLaunchToData(benchmark::State& state) {
    const auto server = Server();
    if (!server) {
        state.SkipWithError("no server: run under scripts/with-server");
        return;
    }
    static std::unique_ptr<Prepared> prepared;
    Relaunches(state, prepared, server);
}
BENCHMARK(BM_RemoteLaunchToData)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
