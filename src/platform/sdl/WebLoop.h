// The frames of the page. A browser must not be blocked, so the browser calls each frame in: at
// its display's refresh while something moves, later while only decorations move, and while
// nothing moves not at all until an input event or the next delayed call wakes the page.
#pragma once

#include <functional>

namespace lockstep {

class Engine;
class Window;

class WebLoop {
  public:
    // As in the window's loop, a stall (a tab in the background) moves the game by no more.
    static constexpr double MaxStep = 0.1;

    // `afterFrame` runs after each frame of the engine, before it is drawn.
    WebLoop(Engine& engine, Window& window, std::function<void()> afterFrame);
    ~WebLoop();
    WebLoop(const WebLoop&) = delete;
    WebLoop& operator=(const WebLoop&) = delete;

    // Runs the first frame, at game time 0, and asks for the ones after it.
    void Start() { Frame(); }
    // A frame at the display's next refresh, unless one is asked for already.
    void Wake();

  private:
    void Frame();
    void AskForFrame();
    void CancelTimer();

    Engine& _engine;
    Window& _window;
    std::function<void()> _afterFrame;
    bool _first = true;
    bool _frameAsked = false;
    // Whether the page slept since the last frame: that time counts in full, as nothing moved.
    bool _slept = false;
    long _timer = 0;
    double _last = 0;  // in milliseconds of the page's clock
};

}  // namespace lockstep
