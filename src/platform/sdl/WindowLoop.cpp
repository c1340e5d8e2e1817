#include "platform/sdl/WindowLoop.h"

#include <algorithm>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/sdl/Window.h"

namespace lockstep {

namespace {
// Where presenting does not wait for the display (a virtual one), frames still come no faster.
constexpr std::chrono::microseconds MinFrame{16667};
// A swinging arrow or a pulse reads as smooth at this rate, for a quarter of the frames.
constexpr std::chrono::microseconds DecorativeFrame{66667};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
}  // namespace

bool WindowLoop::RunFrame(double wakeIn) {
    if (!_first && _pace == Pace::SleepWhenIdle && !_engine.Busy()) {
        // The game clock stands still while frames are skipped, so earlier sleeps count too.
        const double due = _engine.NextDueIn();
        double wait = due < 0 ? due : std::max(due - _slept, 0.0);
        if (wakeIn >= 0) wait = wait < 0 ? wakeIn : std::min(wait, wakeIn);
        const auto before = Clock::now();
        const bool woken = _window.WaitForWork(wait);
        _slept += Seconds(Clock::now() - before);
        // Awake only to let the caller look for a stop request: nothing to run or draw anew.
        if (!woken && (due < 0 || _slept < due)) return true;
    }
    if (!_window.Pump()) return false;
    const auto start = Clock::now();
    double delta = 0;
    if (!_first) {
        // Time slept while idle counts in full: delayed calls were waiting for it, and nothing
        // was animating that could jump.
        const double worked = Seconds(start - _last) - _slept;
        delta = std::clamp(worked, 0.0, MaxStep) + _slept;
    }
    _slept = 0;
    _first = false;
    _last = start;
    _engine.Frame(delta);
    _window.Present(_engine.GetScene());
    if (_engine.OnlyDecorating()) {
        // Input cuts the wait short: the player's act is answered at the full rate.
        const double left = Seconds(start + DecorativeFrame - Clock::now());
        if (left > 0) _window.WaitForWork(left);
    } else {
        std::this_thread::sleep_until(start + MinFrame);
    }
    return true;
}

}  // namespace lockstep
