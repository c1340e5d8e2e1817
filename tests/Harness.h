// What every headless test of the game scene needs: the shipped layout, a folder of its own,
// frames by count or by game time, a player's taps and drags, and the events of the trace.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "GameScene.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Node.h"

namespace lockstep::test {

namespace fs = std::filesystem;

// A folder that is gone after the test.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "lockstep-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~TempFolder() { fs::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// Loaded once per test program: every scene of it is built from the same layout.
inline const Layout& GameLayout() {
    static const Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    return layout;
}

// The player's data of the game scene there is now: each scene starts with its own.
inline PlayerData& Player() {
    return *Managers::Instance()->PlayerData;
}

// The text of `id` in the language the scene there is now chose.
inline std::string Text(int id) {
    return Managers::Instance()->LanguageManager->GetText(id);
}

inline void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Frame(Clock::FixedStep);
}

// Frames until `s` more seconds of game time have passed.
inline void Seconds(Engine& engine, double s) {
    const double until = engine.GetClock().Time() + s;
    while (engine.GetClock().Time() + Clock::Epsilon < until) engine.Frame(Clock::FixedStep);
}

// A player's press and release on the centre of the node, one frame each.
inline void Tap(Engine& engine, const Node& node) {
    const Vec3 at = node.WorldPosition();
    engine.GetInput().PointerDown({at.x, at.y});
    Frames(engine, 1);
    engine.GetInput().PointerUp({at.x, at.y});
    Frames(engine, 1);
}

// A finger from `from` to `to` in `steps` moves, one frame each, then lifted.
inline void Drag(Engine& engine, Vec2 from, Vec2 to, int steps) {
    engine.GetInput().PointerDown(from);
    Frames(engine, 1);
    for (int i = 1; i <= steps; ++i) {
        engine.GetInput().PointerMove(
            from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(engine, 1);
    }
    engine.GetInput().PointerUp(to);
    Frames(engine, 1);
}

// Every line of the trace with this "ev", in order.
inline std::vector<nlohmann::json> EventsIn(const std::ostringstream& trace,
                                            const std::string& ev) {
    std::vector<nlohmann::json> found;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        auto json = nlohmann::json::parse(line);
        if (json["ev"] == ev) found.push_back(json);
    }
    return found;
}

}  // namespace lockstep::test
