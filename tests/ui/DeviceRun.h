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
#include "Harness.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/ui/UIScreen.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/ScreenGroup.h"

namespace lockstep::test {

struct DeviceRun {
    std::ostringstream trace;
    Engine engine;
    DeviceServices device;

    // Launches on `data` and runs the launch frame, where every start step runs.
    explicit DeviceRun(const std::filesystem::path& data, const std::string& version = "0.1.0")
        : device(data, "device-run", engine.Errors()) {
        engine.GetTrace().SetOutput(&trace);
        engine.App().Version = version;
        engine.Device = &device;
        BuildGameScene(engine, GameLayout());
        engine.Frame(0);
    }
    DeviceRun(const DeviceRun&) = delete;
    DeviceRun& operator=(const DeviceRun&) = delete;

    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    static bool Shown(const UIScreen& screen) { return screen.ScreenGroup->BlocksPointers; }
    double Now() { return engine.GetClock().Time(); }
    void Frames(int n) { test::Frames(engine, n); }
    void Seconds(double s) { test::Seconds(engine, s); }
    void Tap(const Node& node) { test::Tap(engine, node); }
    void Tap(const std::string& path) {
        const Node* node = engine.GetScene().Find(path);
        if (!node) throw std::runtime_error("no node at " + path);
        Tap(*node);
    }
    // A finger from `from` to `to` in `steps` moves, one frame each, then lifted.
    void Swipe(Vec2 from, Vec2 to, int steps = 5) { Drag(engine, from, to, steps); }
    // Every trace line so far with this "ev", in order.
    std::vector<nlohmann::json> Events(const std::string& ev) const { return EventsIn(trace, ev); }
};

}  // namespace lockstep::test
