// The puzzle core headless: building a 7 x 7 level on views made before, and a thousand swipes
// played to their end through the real rules, frame by frame.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"
#include "GameScene.h"
#include "game/core/GameManager.h"
#include "game/core/Hero.h"
#include "game/core/Managers.h"
#include "game/core/MapManager.h"
#include "platform/engine/Engine.h"

namespace {

using namespace lockstep;

using bench::SquareLevel;

struct Game {
    Engine engine;
    Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    Game() {
        BuildGameScene(engine, layout);
        engine.Frame(0);
    }
    MapManager& Map() { return *Managers::Instance()->MapManager; }
};

void BM_CreateMapReusingViews(benchmark::State& state) {
    Game game;
    const LevelRef level = SquareLevel(7, BlockType::Road);
    game.Map().CreateMap(level, 1);
    game.engine.Frame(Clock::FixedStep);
    for (auto _ : state) {
        game.Map().CreateMap(level, 1);
        game.engine.Frame(Clock::FixedStep);  // the deferred placement of pieces and markers
    }
}
BENCHMARK(BM_CreateMapReusingViews);

void BM_ThousandSwipes(benchmark::State& state) {
    Game game;
    game.Map().CreateMap(SquareLevel(2, BlockType::Road), 1);
    game.engine.Frame(Clock::FixedStep);
    GameManager& rules = *Managers::Instance()->GameManager;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            rules.HeroMove(i % 2 == 0 ? MoveDirection::Right : MoveDirection::Left);
        while (!game.Map().BlackHero->_moveQueue.empty() || game.Map().BlackHero->IsMoving())
            game.engine.Frame(Clock::FixedStep);
    }
}
BENCHMARK(BM_ThousandSwipes)->Unit(benchmark::kMillisecond);

}  // namespace
