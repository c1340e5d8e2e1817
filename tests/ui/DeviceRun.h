// One run of the real game scene, headless, whose preferences live in a data folder on disk, so a
// test can end the run and start another on what it kept. There is no backend: the guide flag is
// a preference too.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameScene.h"
#include "core/Managers.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "platform/DeviceServices.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ScreenGroup.h"
#include "ui/UIScreen.h"

namespace lockstep::test {

// A data folder that is gone after the test.
struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lockstep-ui-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~DataFolder() { std::filesystem::remove_all(path); }
};

inline const Layout& SceneLayout() {
    static const Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    return layout;
}

struct DeviceRun {
    std::ostringstream trace;
    Engine engine;
    DeviceServices device;

    // Launches on `data` and runs the launch frame, where every start step runs.
    explicit DeviceRun(const std::filesystem::path& data, const std::string& version = "0.1.0")
        : device(data, "device-run", engine.Errors()) {
        engine.GetTrace().SetOutput(&trace);
        engine.App().Version = version;
        PlayerData::Device = &device;
        BuildGameScene(engine, SceneLayout());
        engine.Frame(0);
    }
    ~DeviceRun() { PlayerData::Device = nullptr; }
    DeviceRun(const DeviceRun&) = delete;
    DeviceRun& operator=(const DeviceRun&) = delete;

    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    static bool Shown(const UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }
    double Now() { return engine.GetClock().Time(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Clock::FixedStep);
    }
    void Seconds(double s) {
        const double until = Now() + s;
        while (Now() + Clock::Epsilon < until) engine.Frame(Clock::FixedStep);
    }
    // A player's press and release on the centre of the node, one frame each.
    void Tap(const Node& node) {
        const Vec3 at = node.WorldPosition();
        engine.GetInput().PointerDown({at.x, at.y});
        Frames(1);
        engine.GetInput().PointerUp({at.x, at.y});
        Frames(1);
    }
    void Tap(const std::string& path) {
        const Node* node = engine.GetScene().Find(path);
        if (!node) throw std::runtime_error("no node at " + path);
        Tap(*node);
    }
    // A finger from `from` to `to` in `steps` moves, one frame each, then lifted.
    void Swipe(Vec2 from, Vec2 to, int steps = 5) {
        engine.GetInput().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            engine.GetInput().PointerMove(
                from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        engine.GetInput().PointerUp(to);
        Frames(1);
    }
    // Every trace line so far with this "ev", in order.
    std::vector<nlohmann::json> Events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) {
            auto json = nlohmann::json::parse(line);
            if (json["ev"] == ev) found.push_back(json);
        }
        return found;
    }
};

}  // namespace lockstep::test
