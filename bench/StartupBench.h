// The start-up benchmarks measure the same launch on different stores; keeping the store's contents
// and the way a launch is run in one place keeps their numbers comparable.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "GameScene.h"
#include "game/core/GameStar.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UISplash.h"
#include "platform/backend/Backend.h"
#include "platform/backend/BackendSettings.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "puzzle/LevelRecord.h"

namespace lockstep::bench {

inline constexpr int PublishedLevels = 100;
inline constexpr int OwnLevels = 50;
inline constexpr int BoardSize = 7;
// Start-up needs a handful of frames with work; this many means it is stuck.
inline constexpr int FrameLimit = 600;

// A published level has a start and a goal on each board so that it could be played; an own one
// is all None, as the editor makes it.
inline LevelRef Level(const std::string& name, bool published) {
    auto level = std::make_shared<LevelData>();
    level->LevelName = name;
    level->Row = level->Col = BoardSize;
    for (MapType map : BothMaps)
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

// `stem` lets a run tell its levels from those another run left on a shared server.
inline nlohmann::json Catalogue(const std::string& stem) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < PublishedLevels; ++i) {
        const LevelRef level = Level(stem + std::to_string(i + 1), true);
        levels.push_back({{"levelName", level->LevelName},
                          {"row", level->Row},
                          {"col", level->Col},
                          {"map1", EncodeGrid(*level, MapType::Black)},
                          {"map2", EncodeGrid(*level, MapType::White)},
                          {"public", true},
                          {"checked", true},
                          {"runnable", true}});
    }
    return levels;
}

// A data folder and a catalogue file beside it in a folder of their own, removed afterwards, so
// that no run starts from a store another left behind.
struct StoreFolder {
    std::filesystem::path root;
    std::filesystem::path data;
    std::filesystem::path catalogue;

    // `prefix` names the benchmark in the temporary folder's name, should one be left over.
    explicit StoreFolder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        root = pattern;
        data = root / "data";
        catalogue = root / "catalogue.json";
        std::filesystem::create_directories(data);
    }
    ~StoreFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
};

// Loaded once: reading it is not part of a launch.
inline const Layout& GameLayout() {
    static const Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    return layout;
}

// Runs frames until `done` and answers how many it took, FrameLimit when it never came. While a
// request is out and nothing has come back it waits for the answer instead, as the window's loop
// sleeps until there is work, so that a server's latency costs time and not frames.
template <class Done>
int FramesUntil(Engine& engine, Done done) {
    int frames = 0;
    while (frames < FrameLimit && !done()) {
        if (engine.Tasks().Outside() > 0 && !engine.Tasks().HasPosted()) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        engine.Frame(Clock::FixedStep);
        ++frames;
    }
    return frames;
}

// Builds the scene with start-up on `settings` and `client` and runs it until start-up releases the
// splash: the frames after the launch frame, or nothing when start-up failed or never got there.
inline std::optional<int> StartUp(Engine& engine, Backend& client, const BackendSettings& settings,
                                  CatalogueCopy* catalogue = nullptr) {
    BuildGameScene(engine, GameLayout(), &client);
    engine.GetScene().Find("Managers")->Add<GameStar>(settings, catalogue);
    engine.Frame(0);
    const auto splash = []() -> UISplash& { return *Managers::Instance()->UIManager->UISplash; };
    const int frames =
        FramesUntil(engine, [&] { return splash()._canHide || splash().IsProblemShown(); });
    if (!splash()._canHide) return std::nullopt;
    return frames;
}

// Runs the task to its end on frames; rethrows its failure.
inline void Finish(Engine& engine, Task<void> task) {
    std::optional<Outcome<>> outcome;
    engine.Spawn([](Task<void> t, std::optional<Outcome<>>& out) -> Task<void> {
        Outcome<> ended = co_await Attempt(std::move(t));
        out.emplace(std::move(ended));
    }(std::move(task), outcome));
    FramesUntil(engine, [&] { return outcome.has_value(); });
    if (!outcome) throw std::runtime_error("a backend call never completed");
    outcome->Take();
}

// One launch, timed for the benchmark from its making to start-up releasing the splash: leaving is
// not part of it. Null, with the benchmark skipped, when the player would not find every level
// there, since a start-up that drops some is not faster.
template <class Launch, class... Args>
std::unique_ptr<Launch> TimedLaunch(benchmark::State& state, Args&&... args) {
    const auto start = std::chrono::steady_clock::now();
    auto launch = std::make_unique<Launch>(std::forward<Args>(args)...);
    const bool released = launch->Start();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count());
    const PlayerData& player = *Managers::Instance()->PlayerData;
    if (!released || player.LevelDatas.size() != PublishedLevels ||
        player.EditorLevelDatas.size() != OwnLevels) {
        state.SkipWithError("start-up did not deliver every level");
        return nullptr;
    }
    return launch;
}

}  // namespace lockstep::bench
