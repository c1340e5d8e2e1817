// One launch of the game against the embedded store in a temporary data folder: the real scene,
// the real start-up, a backend whose calls can be made to fail by operation, and the trace.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameScene.h"
#include "Harness.h"
#include "game/core/GameStar.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UISplash.h"
#include "platform/backend/CatalogueCopy.h"
#include "platform/backend/TracedBackend.h"
#include "platform/backend/embedded/EmbeddedBackend.h"
#include "platform/base/Outcome.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"

namespace lockstep::test {

// Passes every call on, except the operations told to fail, which fail with their code (the
// given number of times, then pass again), and those told to be slow, which are passed on only
// after that many seconds of game time.
class FaultyBackend : public Backend {
  public:
    explicit FaultyBackend(Backend& inner) : _inner(inner) {}
    struct Fault {
        int code;
        int times = 1000;
    };
    // Keys: "become", "login", "signup", "fetch", "save", "query", "delete"; for save and fetch
    // also "save UserData" and the like, which win over the bare operation.
    std::map<std::string, Fault> Faults;
    // The same keys, for saves; seconds, counted on this scheduler.
    std::map<std::string, double> Slow;
    Scheduler* Timer = nullptr;

    void Initialize(const std::string& a, const std::string& k, const std::string& s) override {
        _inner.Initialize(a, k, s);
    }
    bool OverNetwork() const override { return _inner.OverNetwork(); }
    void Expect(const CloudQuery& query) override { _inner.Expect(query); }
    Task<CloudObject> SignUp(std::string n, std::string p) override {
        return Pass(Check("signup", ""), _inner.SignUp(std::move(n), std::move(p)));
    }
    Task<CloudObject> LogIn(std::string n, std::string p) override {
        return Pass(Check("login", ""), _inner.LogIn(std::move(n), std::move(p)));
    }
    Task<CloudObject> Become(std::string t) override {
        return Pass(Check("become", ""), _inner.Become(std::move(t)));
    }
    Task<void> Save(CloudObject o) override {
        const int code = Check("save", o.ClassName());
        const double wait = Wait("save", o.ClassName());
        if (wait > 0 && Timer) return Later(wait, code, std::move(o));
        return Pass(code, _inner.Save(std::move(o)));
    }
    // Faults as for a save; the id goes on.
    Task<void> SaveOnce(CloudObject o, std::string id) override {
        const int code = Check("save", o.ClassName());
        return Pass(code, _inner.SaveOnce(std::move(o), std::move(id)));
    }
    Task<void> Fetch(CloudObject o, std::vector<std::string> include) override {
        const int code = Check("fetch", o.ClassName());
        return Pass(code, _inner.Fetch(std::move(o), std::move(include)));
    }
    Task<std::vector<CloudObject>> Find(CloudQuery q) override {
        return Pass(Check("query", ""), _inner.Find(std::move(q)));
    }
    Task<void> Delete(CloudObject o) override {
        const int code = Check("delete", o.ClassName());
        return Pass(code, _inner.Delete(std::move(o)));
    }

  private:
    int Check(const std::string& op, const std::string& className) {
        for (const std::string& key : {op + " " + className, op}) {
            const auto found = Faults.find(key);
            if (found == Faults.end() || found->second.times <= 0) continue;
            --found->second.times;
            return found->second.code;
        }
        return 0;
    }
    double Wait(const std::string& op, const std::string& className) const {
        for (const std::string& key : {op + " " + className, op})
            if (const auto found = Slow.find(key); found != Slow.end()) return found->second;
        return 0;
    }
    Task<void> Later(double seconds, int code, CloudObject o) {
        co_await Delay(*Timer, seconds);
        co_await Pass(code, _inner.Save(std::move(o)));
    }
    template <class T>
    static Task<T> Pass(int code, Task<T> call) {
        if (code) throw BackendError(code, "failing on purpose");
        co_return co_await std::move(call);
    }
    Backend& _inner;
};

// Runs frames until `done` holds or `seconds` of game time have passed. While a request is out
// and nothing has come back, no frame runs, so game time moves on only with the game's own work
// on either backend; a backend silent for a minute ends the wait (every request has given up
// long before).
template <class Done>
bool RunUntil(Engine& engine, Done done, double seconds = 10.0) {
    auto heard = std::chrono::steady_clock::now();
    for (int frame = 0; frame < static_cast<int>(seconds * 60);) {
        if (done()) return true;
        TaskQueue& tasks = engine.Tasks();
        if (tasks.Outside() > 0 && !tasks.HasPosted()) {
            if (std::chrono::steady_clock::now() - heard > std::chrono::minutes(1)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        heard = std::chrono::steady_clock::now();
        engine.Frame(Clock::FixedStep);
        ++frame;
    }
    return done();
}

// A task run to its end on the engine's frames; rethrows its failure.
template <class T>
T Await(Engine& engine, Task<T> task) {
    std::optional<Outcome<T>> outcome;
    engine.Spawn([](Task<T> t, std::optional<Outcome<T>>& out) -> Task<void> {
        Outcome<T> ended = co_await Attempt(std::move(t));
        out.emplace(std::move(ended));
    }(std::move(task), outcome));
    if (!RunUntil(engine, [&] { return outcome.has_value(); }))
        throw std::runtime_error("the task never finished");
    return outcome->Take();
}

// A folder made if it is not there yet, for the data folder of a launch.
inline const fs::path& Made(const fs::path& folder) {
    fs::create_directories(folder);
    return folder;
}

// One run of the game on a data folder, from launch to quit, on the backend `Store`: the real
// scene and start-up, the store behind a client whose calls can be made to fail, and the trace.
template <class Store>
struct GameRun {
    Engine engine;
    std::ostringstream trace;
    DeviceServices device;
    BackendSettings settings;
    Store store;
    FaultyBackend faulty{store};
    TracedBackend client{faulty, engine.GetTrace()};
    // The device's copy of the catalogue, none unless the run is given one.
    std::unique_ptr<CatalogueCopy> levelCopy;

    // `open` makes the store for the engine; `secret` stands for the device.
    template <class Open>
    GameRun(const fs::path& data, const std::string& secret, BackendSettings backend, Open open)
        : device(Made(data), secret, engine.Errors()),
          settings(std::move(backend)),
          store(open(engine)) {
        engine.Errors().Quiet = true;
        engine.GetTrace().SetOutput(&trace);
        faulty.Timer = &engine.GetScheduler();
        engine.Device = &device;
    }

    // Builds the scene with the start-up and runs until the data is in or start-up failed.
    void Start() {
        BuildGameScene(engine, GameLayout(), &client);
        engine.GetScene().Find("Managers")->Add<GameStar>(settings, levelCopy.get());
        engine.Frame(0);
        RunUntil(engine, [&] { return Released() || Failed(); });
    }
    // Builds the scene without the start-up, so nobody signs in, and runs the launch frame.
    void Open() {
        BuildGameScene(engine, GameLayout(), &client);
        engine.Frame(0);
    }
    UISplash& Splash() { return *Managers::Instance()->UIManager->UISplash; }
    // Start-up has handed over the data (the splash goes once its own time is up too).
    bool Released() { return Splash()._canHide; }
    bool Failed() { return Splash().IsProblemShown(); }

    // "op class ok" (and the code on failure) of every completed backend call.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            const auto event = nlohmann::json::parse(line);
            if (event["ev"] != "backend") continue;
            calls.push_back(event["op"].get<std::string>() + " " +
                            event["class"].get<std::string>() +
                            (event["ok"].get<bool>() ? "" : " " + event["code"].dump()));
        }
        return calls;
    }
    template <class T>
    T Wait(Task<T> task) {
        return Await(engine, std::move(task));
    }
    // The stored record, read anew.
    CloudObject Read(const std::string& className, const std::string& id) {
        CloudObject record = CloudObject::Reference(className, id);
        Wait(store.Fetch(record));
        return record;
    }
};

// A run on the embedded store in `data`, seeded from `catalogue` on first use.
struct Launch : GameRun<EmbeddedBackend> {
    Launch(const fs::path& data, const fs::path& catalogue, const std::string& secret = "device-A")
        : GameRun(data, secret, {}, [&](Engine& running) {
              return EmbeddedBackend(data / EmbeddedBackend::FileName, running.Tasks(), catalogue,
                                     running.Errors());
          }) {}
};

}  // namespace lockstep::test
