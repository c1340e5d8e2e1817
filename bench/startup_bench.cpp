// Start-up on the embedded store, from opening it and building the scene to the frame in which
// start-up hands the data to the splash, with 100 published levels and 50 of the player's own in
// the store. The splash's own 2 s floor is left out: it is the same on every machine and would
// hide what start-up itself costs. The store is prepared once; each iteration is a relaunch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "GameScene.h"
#include "core/Const.h"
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
#include "ui/UISplash.h"

namespace {

using namespace lockstep;
namespace fs = std::filesystem;

constexpr int PublishedLevels = 100;
constexpr int OwnLevels = 50;
constexpr int BoardSize = 7;
constexpr const char* DeviceSecret = "startup-bench-device";
// Start-up needs a handful of frames; this many means it is stuck.
constexpr int FrameLimit = 600;

// A 7 x 7 level; a published one has a start and a goal on each board so it could be played,
// an own one is all None, as the editor makes it.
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

std::string CatalogueText() {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < PublishedLevels; ++i) {
        const LevelRef level = Level("Published " + std::to_string(i + 1), true);
        levels.push_back({{"levelName", level->LevelName},
                          {"row", level->Row},
                          {"col", level->Col},
                          {"map1", EncodeGrid(*level, 1)},
                          {"map2", EncodeGrid(*level, 2)},
                          {"public", true},
                          {"checked", true},
                          {"runnable", true}});
    }
    return levels.dump(2);
}

const Layout& GameLayout() {
    static const Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    return layout;
}

// One run of the program on a data folder, wired as the program wires itself.
struct Launch {
    Engine engine;
    DeviceServices device;
    EmbeddedBackend store;
    TracedBackend client{store, engine.GetTrace()};
    int frames = 0;  // after the launch frame, until start-up released the splash

    Launch(const fs::path& data, const fs::path& catalogue)
        : device(data, DeviceSecret, engine.Errors()),
          store(data / EmbeddedBackend::FileName, engine.Tasks(), catalogue) {
        for (const auto& problem : store.Problems()) engine.Errors().Report(problem);
        engine.Device = &device;
        PlayerData::Attach(engine, device, client);
    }
    // The player store is static: the next launch must not find this one's services in it.
    ~Launch() {
        engine.Device = nullptr;
        PlayerData::Detach();
    }

    UISplash& Splash() { return *Managers::Instance()->UIManager->UISplash; }

    // Builds the scene with start-up and runs frames until start-up releases the splash; false
    // when it failed or never got there.
    bool Start() {
        BuildGameScene(engine, GameLayout());
        engine.GetScene().Find("Managers")->Add<GameStar>(BackendSettings{});
        engine.Frame(0);
        for (; frames < FrameLimit; ++frames) {
            if (Splash()._canHide) return true;
            if (Splash().IsProblemShown()) return false;
            engine.Frame(Clock::FixedStep);
        }
        return false;
    }

    // Runs the task to its end on frames; rethrows its failure.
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
        for (int frame = 0; !done && frame < FrameLimit; ++frame) engine.Frame(Clock::FixedStep);
        if (failure) std::rethrow_exception(failure);
        if (!done) throw std::runtime_error("a backend call never completed");
    }
};

// A data folder whose store holds the catalogue and a signed-up device with its own levels.
struct PreparedStore {
    fs::path root;
    fs::path data;
    fs::path catalogue;

    PreparedStore() {
        std::string pattern = (fs::temp_directory_path() / "lockstep-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        root = pattern;
        data = root / "data";
        catalogue = root / "catalogue.json";
        fs::create_directories(data);
        WriteFileAtomically(catalogue, CatalogueText());

        Launch first(data, catalogue);
        if (!first.Start()) throw std::runtime_error("the first launch did not sign the device up");
        if (PlayerData::LevelDatas.size() != PublishedLevels)
            throw std::runtime_error("the store did not take the catalogue");
        for (int i = 0; i < OwnLevels; ++i)
            first.Finish(PlayerData::CreateLevelData(Level("Own " + std::to_string(i + 1), false)));
        if (first.device.Secrets.Get(Const::Token).empty())
            throw std::runtime_error("the first launch kept no session token");
    }
    ~PreparedStore() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    PreparedStore(const PreparedStore&) = delete;
    PreparedStore& operator=(const PreparedStore&) = delete;

    // The next launch signs in with the device's name and password, as after a lost token.
    void ForgetSessionToken() const {
        Clock clock;
        Trace trace{clock};
        ErrorLog errors{trace};
        Credentials(data, errors).Set(Const::Token, "");
    }
};

void Relaunches(benchmark::State& state, std::unique_ptr<PreparedStore>& prepared, bool withToken) {
    try {
        if (!prepared) prepared = std::make_unique<PreparedStore>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        if (!withToken) prepared->ForgetSessionToken();
        const auto start = std::chrono::steady_clock::now();
        auto launch = std::make_unique<Launch>(prepared->data, prepared->catalogue);
        const bool released = launch->Start();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        if (!released || PlayerData::LevelDatas.size() != PublishedLevels ||
            PlayerData::EditorLevelDatas.size() != OwnLevels) {
            state.SkipWithError("start-up did not deliver every level");
            break;
        }
        frames = launch->frames;
        launch.reset();  // not timed: leaving is not part of the launch
    }
    // Game frames are not wall time, but a change in their number says start-up waits more.
    state.counters["frames"] = frames;
}

// The normal launch: the stored session token signs the device in.
void BM_LaunchToDataWithSessionToken(benchmark::State& state) {
    static std::unique_ptr<PreparedStore> prepared;
    Relaunches(state, prepared, true);
}
BENCHMARK(BM_LaunchToDataWithSessionToken)->UseManualTime()->Unit(benchmark::kMillisecond);

// Without a token the device logs in, which pays the password hash.
void BM_LaunchToDataWithDeviceLogIn(benchmark::State& state) {
    static std::unique_ptr<PreparedStore> prepared;
    Relaunches(state, prepared, false);
}
BENCHMARK(BM_LaunchToDataWithDeviceLogIn)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
