// Start-up on the embedded store, from opening it and building the scene to the frame in which
// start-up hands the data to the splash, with 100 published levels and 50 of the player's own in
// the store. The splash's own 2 s floor is left out: it is the same on every machine and would
// hide what start-up itself costs. The store is prepared once; each iteration is a relaunch.
#include <benchmark/benchmark.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "StartupBench.h"
#include "game/core/Const.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/backend/TracedBackend.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/device/AtomicFile.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace {

using namespace lockstep;
using namespace lockstep::bench;
namespace fs = std::filesystem;

constexpr const char* DeviceSecret = "startup-bench-device";

// One run of the program on a data folder, wired as the program wires itself.
struct Launch {
    Engine engine;
    DeviceServices device;
    EmbeddedBackend store;
    TracedBackend client{store, engine.GetTrace()};
    int frames = 0;  // after the launch frame, until start-up released the splash

    Launch(const fs::path& data, const fs::path& catalogue)
        : device(data, DeviceSecret, engine.Errors()),
          store(data / EmbeddedBackend::FileName, engine.Tasks(), catalogue, engine.Errors()) {
        engine.Device = &device;
    }
    // The engine outlives the device services; it must not reach them after.
    ~Launch() { engine.Device = nullptr; }

    bool Start() {
        const std::optional<int> taken = StartUp(engine, client, BackendSettings{});
        frames = taken.value_or(0);
        return taken.has_value();
    }
};

// A data folder whose store holds the catalogue and a signed-up device with its own levels.
struct PreparedStore : StoreFolder {
    PreparedStore() : StoreFolder("lockstep-startup-") {
        WriteFileAtomically(catalogue, Catalogue("Published ").dump(2));

        Launch first(data, catalogue);
        if (!first.Start()) throw std::runtime_error("the first launch did not sign the device up");
        PlayerData& player = *Managers::Instance()->PlayerData;
        if (player.LevelDatas.size() != PublishedLevels)
            throw std::runtime_error("the store did not take the catalogue");
        for (int i = 0; i < OwnLevels; ++i)
            Finish(first.engine,
                   player.CreateLevelData(Level("Own " + std::to_string(i + 1), false)));
        if (first.device.Secrets.Get(Const::Token).empty())
            throw std::runtime_error("the first launch kept no session token");
    }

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
        auto launch = TimedLaunch<Launch>(state, prepared->data, prepared->catalogue);
        if (!launch) break;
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
