#include "EventInput.h"

#include <string>
#include <utility>

#include "platform/scene/Input.h"

namespace lockstep {

void EventInput::Handle(const SDL_Event& event, const PointerMapping& mapping) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                Down(Source::Mouse, mapping.FromPoints(static_cast<float>(event.button.x),
                                                       static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Move(Source::Mouse, mapping.FromPoints(static_cast<float>(event.motion.x),
                                                       static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                Up(Source::Mouse, mapping.FromPoints(static_cast<float>(event.button.x),
                                                     static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) Wheel(event.wheel, mapping);
            break;
        case SDL_FINGERDOWN:
            if (_source == Source::None) {
                _finger = event.tfinger.fingerId;
                Down(Source::Finger, mapping.FromFractions(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.fingerId == _finger)
                Move(Source::Finger, mapping.FromFractions(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (event.tfinger.fingerId == _finger)
                Up(Source::Finger, mapping.FromFractions(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
            Key(event.key);
            break;
        case SDL_TEXTINPUT:
            // Only committed text: an IME's composition (SDL_TEXTEDITING) is the IME's to show.
            _input.Text(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Cancel();
            break;
        default:
            break;
    }
}

void EventInput::Cancel() {
    if (_source != Source::None) Up(_source, _last);
}

void EventInput::Down(Source source, Vec2 at) {
    if (_source != Source::None) return;
    _source = source;
    _last = at;
    _input.PointerDown(at);
}

void EventInput::Move(Source source, Vec2 at) {
    if (_source != source) return;
    _last = at;
    _input.PointerMove(at);
}

void EventInput::Up(Source source, Vec2 at) {
    if (_source != source) return;
    _source = Source::None;
    _input.PointerUp(at);
}

// The wheel event carries no position of its own in every SDL version: the pointer is where the
// mouse is now. Some systems report a natural-scrolling wheel flipped; the player's up is up.
void EventInput::Wheel(const SDL_MouseWheelEvent& wheel, const PointerMapping& mapping) {
    if (wheel.y == 0) return;
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    _input.Wheel(mapping.FromPoints(static_cast<float>(x), static_cast<float>(y)),
                 static_cast<float>(notches));
}

void EventInput::Key(const SDL_KeyboardEvent& key) {
    const bool typing = _input.Focused() != nullptr;
    // Held keys repeat only for editing (a held Backspace); a held arrow is one move.
    if (key.repeat && !typing) return;
    // While typing, a printable key arrives as text too; as a key it would also reach the game's
    // shortcuts ("R" restarts the level).
    const SDL_Keycode sym = key.keysym.sym;
    if (typing && sym >= SDLK_SPACE && sym < SDLK_DELETE) return;
    const char* name = SDL_GetKeyName(sym);
    if (!name || !*name) return;
    // Held modifiers come first, in the order the script driver names them ("Shift+Ctrl+Z"); a
    // text input hears its editing keys bare, as before. Shift alone makes no chord: a held Shift
    // must not stop the arrows or R.
    std::string held;
    if (!typing && (key.keysym.mod & (KMOD_CTRL | KMOD_ALT)))
        for (const auto& [mask, prefix] :
             {std::pair{KMOD_SHIFT, "Shift+"}, std::pair{KMOD_CTRL, "Ctrl+"},
              std::pair{KMOD_ALT, "Alt+"}})
            if (key.keysym.mod & mask) held += prefix;
    _input.Key(held + name);
}

}  // namespace lockstep
