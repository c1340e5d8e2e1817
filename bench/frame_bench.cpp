// One headless frame of a busy scene: 200 nodes in screens and grids, 50 of them tweening.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Fade.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace {

using namespace lockstep;

// Four screens of 50 nodes: a background, a title and a grid of 47 cells.
void BuildScene(Engine& engine) {
    Node& root = engine.GetScene().Root();
    // Each screen counts itself, its grid, 47 cells and the title, 50 nodes in all; the background
    // is an Image on the screen node, not a child.
    for (int s = 0; s < 4; ++s) {
        Node& screen = root.AddChild("Screen" + std::to_string(s));
        screen.Size = {750, 1334};
        screen.Add<ScreenGroup>();
        screen.Add<Image>();
        Node& grid = screen.AddChild("Grid");
        auto& layout = grid.Add<GridLayout>();
        // Seven columns put 47 cells in six full rows and a last row of five.
        layout.ColumnCount = 7;
        for (int c = 0; c < 47; ++c) {
            Node& cell = grid.AddChild("Cell" + std::to_string(c));
            cell.Size = {75, 75};
            cell.Add<Image>();
        }
        screen.AddChild("Title").Add<Label>().SetText("Lockstep");
    }
}

// BuildScene must have run, since the nodes are looked up by path and dereferenced. The two
// remainders repeat together only after 188 steps, so 50 tweens get 50 different cells: i = 49
// gives Screen1 and #2.
void StartTweens(Engine& engine, int count) {
    for (int i = 0; i < count; ++i) {
        Node& target = *engine.GetScene().Find("Screen" + std::to_string(i % 4) + "/Grid/#" +
                                               std::to_string(i % 47));
        // Even steps move cells on screens 0 and 2, odd ones fade cells on screens 1 and 3;
        // endless loops keep them playing however long the measurement runs.
        if (i % 2 == 0)
            engine.Tweens().Play(
                LocalMoveAxis(target, Axis::Y, 400, 0.5)->SetLoops(-1, LoopType::Yoyo));
        else
            engine.Tweens().Play(
                FadeTo(*target.Get<Image>(), 0, 0.8)->SetLoops(-1, LoopType::Yoyo));
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    BuildScene(engine);
    engine.Frame(0);
    StartTweens(engine, 50);
    // One frame with the tweens runs before timing, keeping their first step out of the result.
    engine.Frame(Clock::FixedStep);
    for (auto _ : state) engine.Frame(Clock::FixedStep);
    state.counters["tweens"] = static_cast<double>(engine.Tweens().Playing());
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace
