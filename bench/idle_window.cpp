// CPU used by the windowed game in 10 s on its first screen: idle, or with one tween looping
// for ever. Run it through idle_cpu.sh, which gives it a virtual display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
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

}  // namespace

int main(int argc, char** argv) {
    using namespace lockstep;
    const bool looping = argc > 1 && std::strcmp(argv[1], "--looping-tween") == 0;
    const double seconds = 10;

    const Layout layout = Layout::Load(LOCKSTEP_ASSET_DIR "/layout.json");
    Engine engine;
    layout.BuildScreens(engine.GetScene().Root());
    Window window(engine, WindowOptions{{LOCKSTEP_ASSET_DIR, layout.Sprites()}, "/tmp"});
    WindowLoop loop(engine, window, WindowLoop::Pace::SleepWhenIdle);
    loop.RunFrame();
    if (looping)
        engine.Tweens().Play(
            LocalMoveAxis(*engine.GetScene().Find("UITitle/Logo"), Axis::Y, 400, 0.5)
                ->SetLoops(-1, LoopType::Yoyo));

    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds))
        if (!loop.RunFrame()) break;
    std::printf("%s: %.3f CPU seconds in %.0f s\n", looping ? "looping tween" : "idle",
                CpuSeconds() - cpuBefore, seconds);
}
