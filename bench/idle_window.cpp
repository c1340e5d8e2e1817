// CPU used by the windowed game in 10 s on its home screen: idle, or with one tween looping for
// ever, and the frames actually drawn. Run it through idle_cpu.sh, which gives it a virtual
// display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/tween/Tweens.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

lockstep::Node& Find(lockstep::Engine& engine, const char* path) {
    lockstep::Node* node = engine.GetScene().Find(path);
    if (!node) throw std::runtime_error(std::string("idle_window: the layout has no ") + path);
    return *node;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lockstep;
    const bool looping = argc > 1 && std::strcmp(argv[1], "--looping-tween") == 0;
    const double seconds = 10;

    // The layout carries the game's own widget kinds.
    RegisterGameKinds();
    const Layout layout = Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    Engine engine;
    layout.BuildScreens(engine.GetScene().Root());
    Find(engine, "UIHome").Get<ScreenGroup>()->Alpha = 1;
    Window window(engine, WindowOptions{{LOCKSTEP_ASSET_DIR, layout.Sprites()}, "/tmp"});
    WindowLoop loop(engine, window, WindowLoop::Pace::SleepWhenIdle);
    loop.RunFrame();
    if (looping)
        engine.Tweens().Play(LocalMoveAxis(Find(engine, "UIHome/Logo"), Axis::Y, 400, 0.5)
                                 ->SetLoops(-1, LoopType::Yoyo));

    const double cpuBefore = CpuSeconds();
    const int64_t drawnBefore = window.DrawnFrames();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds))
        if (!loop.RunFrame()) break;
    const double cpu = CpuSeconds() - cpuBefore;
    const int64_t drawn = window.DrawnFrames() - drawnBefore;
    std::printf("%s: %.3f CPU seconds in %.0f s, %lld frames drawn (%.2f ms CPU each)\n",
                looping ? "looping tween" : "idle", cpu, seconds, static_cast<long long>(drawn),
                drawn > 0 ? cpu * 1000 / static_cast<double>(drawn) : 0.0);
}
