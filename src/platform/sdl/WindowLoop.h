// The real-time frames of a windowed run: pump the window's events, run the engine's frame for
// the time that really passed, draw, present.
#pragma once

#include <chrono>

namespace lockstep {

class Engine;
class Window;

class WindowLoop {
  public:
    enum class Pace {
        // Sleeps in the event wait while nothing animates or waits: an idle game costs no CPU.
        SleepWhenIdle,
        // Frame after frame, for scripts, whose waits count game time.
        Steady,
    };

    // A stall (a dragged window, a debugger) advances the game by no more than this, so
    // animations do not jump.
    static constexpr double MaxStep = 0.1;

    WindowLoop(Engine& engine, Window& window, Pace pace)
        : _engine(engine), _window(window), _pace(pace) {}

    // One frame; false once the window was closed. The first frame is at game time 0. While
    // idle, the wait for work ends after `wakeIn` seconds too (negative: only the game's own due
    // times end it), for the caller's own timers; such a wake runs no frame.
    bool RunFrame(double wakeIn = -1);

  private:
    using Clock = std::chrono::steady_clock;

    Engine& _engine;
    Window& _window;
    Pace _pace;
    bool _first = true;
    Clock::time_point _last;
    double _slept = 0;  // idle since the last frame, in seconds
};

}  // namespace lockstep
