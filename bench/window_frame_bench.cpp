// Drawn frames in a real window (run under a virtual display: xvfb-run -a): the home screen, a
// 7 x 7 level in play and the first-play guide over it, each drawn whole. Every thread's CPU
// counts, so a renderer's helper threads are in the figure.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "BenchLevel.h"
#include "GameScene.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/levels/UIHome.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIGuide.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/Window.h"

namespace {

using namespace lockstep;

struct WindowedGame {
    Engine engine;
    Layout layout = [] {
        RegisterGameKinds();
        return Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    }();
    Window window{engine, WindowOptions{{LOCKSTEP_ASSET_DIR, layout.Sprites()}, "/tmp"}};

    WindowedGame() {
        BuildGameScene(engine, layout);
        engine.Frame(0);
    }
    UIManager& Ui() { return *Managers::Instance()->UIManager; }
    // Long enough for curtains and fades to settle.
    void Settle() {
        for (int i = 0; i < 120; ++i) engine.Frame(Clock::FixedStep);
    }
};

void DrawFrames(benchmark::State& state, const std::function<void(WindowedGame&)>& show) {
    WindowedGame game;
    show(game);
    game.Settle();
    for (auto _ : state) {
        game.engine.Frame(Clock::FixedStep);
        game.window.Invalidate();
        game.window.Present(game.engine.GetScene());
    }
    state.counters["drawn"] = static_cast<double>(game.window.DrawnFrames());
}

void ShowHome(WindowedGame& game) {
    game.Ui().Home->Show();
}

void ShowLevel(WindowedGame& game) {
    game.Ui().Home->Hide();
    game.Ui().Game->Show();
    Managers::Instance()->GameManager->StartLevel(bench::SquareLevel(7, BlockType::Road), 1);
}

void ShowGuide(WindowedGame& game) {
    ShowLevel(game);
    game.Ui().Guide->Show();
}

void BM_DrawHome(benchmark::State& state) {
    DrawFrames(state, ShowHome);
}
void BM_DrawLevel(benchmark::State& state) {
    DrawFrames(state, ShowLevel);
}
void BM_DrawGuide(benchmark::State& state) {
    DrawFrames(state, ShowGuide);
}
BENCHMARK(BM_DrawHome)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevel)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawGuide)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
