#include "platform/sdl/WebLoop.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/sdl/Window.h"

namespace lockstep {

namespace {
// A swinging arrow or a pulse reads as smooth at this rate, for a quarter of the frames.
constexpr double DecorativeFrameMs = 66.667;

// Every event SDL takes from the page (a touch, a key, a resize) wakes a sleeping page; not the
// marker SDL queues itself on every poll, which would keep the page awake for good.
int WakeOnEvent(void* loop, SDL_Event* event) {
    if (event->type != SDL_POLLSENTINEL) static_cast<WebLoop*>(loop)->Wake();
    return 0;
}
}  // namespace

WebLoop::WebLoop(Engine& engine, Window& window, std::function<void()> afterFrame)
    : _engine(engine), _window(window), _afterFrame(std::move(afterFrame)) {
    SDL_AddEventWatch(WakeOnEvent, this);
}

WebLoop::~WebLoop() {
    SDL_DelEventWatch(WakeOnEvent, this);
    CancelTimer();
}

void WebLoop::Wake() {
    if (_frameAsked) return;
    CancelTimer();
    AskForFrame();
}

void WebLoop::AskForFrame() {
    _frameAsked = true;
    emscripten_request_animation_frame(
        [](double, void* loop) -> EM_BOOL {
            static_cast<WebLoop*>(loop)->Frame();
            return EM_FALSE;
        },
        this);
}

void WebLoop::CancelTimer() {
    if (_timer != 0) emscripten_clear_timeout(_timer);
    _timer = 0;
}

void WebLoop::Frame() {
    _frameAsked = false;
    CancelTimer();
    if (!_window.Pump()) return;
    const double now = emscripten_get_now();
    double delta = 0;
    if (!_first) {
        const double elapsed = (now - _last) / 1000;
        delta = _slept ? elapsed : std::clamp(elapsed, 0.0, MaxStep);
    }
    _first = false;
    _last = now;
    _engine.Frame(delta);
    // Before drawing: what it changes is shown in this frame, not whenever the next one comes.
    if (_afterFrame) _afterFrame();
    _window.Present(_engine.GetScene());

    const auto sleepFor = [this](double ms) {
        _timer = emscripten_set_timeout(
            [](void* loop) {
                auto* self = static_cast<WebLoop*>(loop);
                self->_timer = 0;
                self->Wake();
            },
            ms, this);
    };
    _slept = !_engine.Busy();
    // Input that arrived during the frame has asked for the next one already.
    if (_frameAsked) return;
    if (_engine.OnlyDecorating()) {
        sleepFor(DecorativeFrameMs);
    } else if (_engine.Busy()) {
        AskForFrame();
    } else if (const double due = _engine.NextDueIn(); due >= 0) {
        sleepFor(due * 1000);
    }
}

}  // namespace lockstep
