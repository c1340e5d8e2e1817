#include "platform/engine/Engine.h"

namespace lockstep {

Engine::Engine() = default;
Engine::~Engine() = default;

void Engine::Frame(double delta) {
    _clock.BeginFrame(delta);
    _scene.Start();  // no-op after the first frame
    // Changes made between frames (by a test, a tool) are placed before anything reads positions.
    _scene.Layout();
    _input.Deliver();
    _scene.Step(static_cast<float>(_clock.DeltaTime()));
    _tweens.Advance(_clock.DeltaTime(), _clock.UnscaledDelta());
    _scheduler.RunDue();
    _tasks.RunPosted();
    _scene.Layout();
}

bool Engine::Busy() const {
    return _tweens.Playing() > 0 || Pending();
}

bool Engine::OnlyDecorating() const {
    return _tweens.OnlyDecorative() && !Pending();
}

bool Engine::Pending() const {
    // A delayed call that is not due yet is no reason to run frames: the loop sleeps until
    // NextDueIn says.
    return _awakeFrame == _clock.Frame() || _scheduler.NextDueIn() == 0 || _tasks.HasPosted() ||
           _tasks.Outside() > 0 || _input.HasPending();
}

}  // namespace lockstep
