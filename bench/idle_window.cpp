// CPU used by the windowed game in 10 s on its home screen: idle, or with one tween looping for
// ever, the frames actually drawn and how often the process woke up. Run it through idle_cpu.sh,
// which gives it a virtual display.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "GameScene.h"
#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLoop.h"
#include "platform/tween/Tweens.h"

namespace {

struct Usage {
    double cpu = 0;
    // Every thread's voluntary switches: each is one sleep, so one wake-up after it.
    long wakes = 0;
};

Usage Now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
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

    const Usage before = Now();
    const int64_t drawnBefore = window.DrawnFrames();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    // An idle loop sleeps until something happens: the end of the measure is made to happen.
    std::thread alarm([end] {
        std::this_thread::sleep_until(end);
        Window::Wake();
    });
    while (std::chrono::steady_clock::now() < end)
        if (!loop.RunFrame()) break;
    const Usage after = Now();
    alarm.join();
    const double cpu = after.cpu - before.cpu;
    const int64_t drawn = window.DrawnFrames() - drawnBefore;
    std::printf(
        "%s: %.3f CPU seconds in %.0f s, %lld frames drawn (%.2f ms CPU each), %.1f wake-ups a "
        "second\n",
        looping ? "looping tween" : "idle", cpu, seconds, static_cast<long long>(drawn),
        drawn > 0 ? cpu * 1000 / static_cast<double>(drawn) : 0.0,
        static_cast<double>(after.wakes - before.wakes) / seconds);
}
