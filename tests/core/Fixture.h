// The real game scene, headless, with levels drawn as text and a trace to read back.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameScene.h"
#include "Harness.h"
#include "game/core/Block.h"
#include "game/core/GameManager.h"
#include "game/core/Hero.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "puzzle/TextLevel.h"

namespace lockstep::test {

struct GameFixture : ::testing::Test {
    Engine engine;
    std::ostringstream trace;
    const Layout& layout = GameLayout();

    void SetUp() override {
        engine.GetTrace().SetOutput(&trace);
        BuildGameScene(engine, layout);
        engine.Frame(0);
    }

    MapManager& Map() { return *Managers::Instance()->MapManager; }
    GameManager& Game() { return *Managers::Instance()->GameManager; }
    double Now() { return engine.GetClock().Time(); }
    void Frames(int n) { test::Frames(engine, n); }
    void Seconds(double s) { test::Seconds(engine, s); }
    // Builds the level and runs the frame that places the pieces.
    void Build(const LevelRef& level, int id = 1) {
        Map().CreateMap(level, id);
        Frames(1);
    }
    // Every trace line so far with this "ev", in order.
    std::vector<nlohmann::json> Events(const std::string& ev) const { return EventsIn(trace, ev); }
};

}  // namespace lockstep::test
