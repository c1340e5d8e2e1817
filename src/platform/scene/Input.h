// Turns raw pointer, key and text input into scene notices at the start of a frame.
//
// A press goes to the topmost hit node; each notice then goes to the nearest component on that
// node or its ancestors that handles its kind. Movement of more than DragThreshold canvas units
// from the press begins a drag (DragBegin at the position where it was recognised, then Drag with
// the movement since the previous notice); from then on the
// gesture is a drag and its release gives DragEnd instead of Click. A click needs the release
// over the node that received the press.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Scene;
class TextInput;

class Input {
  public:
    // Small enough for a deliberate short swipe, large enough to absorb the jitter of a tap.
    static constexpr float DragThreshold = 10;

    explicit Input(Scene& scene) : _scene(scene) {}

    // Raw input from the platform or the script driver, in canvas units; queued until the next
    // frame delivers it.
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    // A turn of the wheel by `notches` (positive: up, away from the player) with the pointer at
    // `position`; it goes to the nearest handler over that point, pressed or not.
    void Wheel(Vec2 position, float notches);
    // Keys by their SDL names ("Up", "Return", "Escape", "R", "F11", "Backspace").
    void Key(std::string name);
    void Text(std::string utf8);

    // Frame step 1.
    void Deliver();
    bool HasPending() const { return !_queue.empty(); }

    // Every key, in the order the listeners were added, for as long as each subscription lives.
    Subscription AddKeyListener(std::function<void(const std::string&)> listener) {
        return _keyListeners.Add(std::move(listener));
    }

    TextInput* Focused() const { return _focused; }
    void SetFocus(TextInput* field) { _focused = field; }

    bool IsPressed() const { return _pressed; }

  private:
    enum class RawKind { Down, Move, Up, Wheel, Key, Text };
    struct Raw {
        RawKind kind;
        Vec2 position;
        std::string text;
        float notches = 0;
    };
    void Down(Vec2 position);
    void Move(Vec2 position);
    void Up(Vec2 position);
    void Turn(Vec2 position, float notches);
    void Send(Component* target, PointerKind kind, Vec2 position, Vec2 delta);

    Scene& _scene;
    std::deque<Raw> _queue;
    Listeners<const std::string&> _keyListeners;
    TextInput* _focused = nullptr;

    bool _pressed = false;
    bool _dragging = false;
    Node* _pressNode = nullptr;
    Component* _pressTarget = nullptr;
    Component* _clickTarget = nullptr;
    Component* _dragTarget = nullptr;
    Vec2 _pressPosition;
    Vec2 _lastPosition;
};

}  // namespace lockstep
