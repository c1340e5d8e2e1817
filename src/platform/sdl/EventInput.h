// Turns SDL's mouse, wheel, touch, key and text events into the engine's raw input. One pointer at
// a time: a second finger while one is down is ignored, and so is the mouse SDL makes up from
// touches.
#pragma once

#include <SDL.h>

#include "platform/sdl/PointerMapping.h"

namespace lockstep {

class Input;

class EventInput {
  public:
    explicit EventInput(Input& input) : _input(input) {}

    void Handle(const SDL_Event& event, const PointerMapping& mapping);
    // Ends a press whose release will not come: the window lost the focus or is closing.
    void Cancel();

  private:
    enum class Source { None, Mouse, Finger };
    void Down(Source source, Vec2 at);
    void Move(Source source, Vec2 at);
    void Up(Source source, Vec2 at);
    void Wheel(const SDL_MouseWheelEvent& wheel, const PointerMapping& mapping);
    void Key(const SDL_KeyboardEvent& key);

    Input& _input;
    Source _source = Source::None;
    SDL_FingerID _finger = 0;
    Vec2 _last;
};

}  // namespace lockstep
