/*
 * Queues raw input and, when Deliver runs, turns it into notices for components, key listeners and
 * the focused text field. A press fixes its press, click and drag targets from the node it hits,
 * and these are kept until the release, even across frames. Items are handled in order of arrival,
 * so the focus or gesture one leaves behind decides how the next is treated.
 */
#include "platform/scene/Input.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TextInput.h"

namespace lockstep {

namespace {
// The nearest live component on the node or its ancestors that handles the kind.
Component* HandlerFor(Node* node, PointerKind kind) {
    // A component that is not live is passed over and the search goes on upwards, so a disabled
    // child lets an ancestor take the notice. On one node the first match in component order wins.
    for (; node; node = node->Parent())
        for (auto& c : node->Components())
            if (c->IsLive() && c->Handles(kind)) return c.get();
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void Input::PointerDown(Vec2 position) {
    _queue.push_back({RawKind::Down, position, {}});
}
void Input::PointerMove(Vec2 position) {
    _queue.push_back({RawKind::Move, position, {}});
}
void Input::PointerUp(Vec2 position) {
    _queue.push_back({RawKind::Up, position, {}});
}
void Input::Wheel(Vec2 position, float notches) {
    _queue.push_back({RawKind::Wheel, position, {}, notches});
}
void Input::Key(std::string name) {
    _queue.push_back({RawKind::Key, {}, std::move(name)});
}
void Input::Text(std::string utf8) {
    _queue.push_back({RawKind::Text, {}, std::move(utf8)});
}

void Input::Deliver() {
    // Handlers may queue more input (a driver, a test); that waits for the next frame.
    std::deque<Raw> batch;
    batch.swap(_queue);
    for (Raw& raw : batch) {
        switch (raw.kind) {
            case RawKind::Down:
                Down(raw.position);
                break;
            case RawKind::Move:
                Move(raw.position);
                break;
            case RawKind::Up:
                Up(raw.position);
                break;
            case RawKind::Wheel:
                Turn(raw.position, raw.notches);
                break;
            case RawKind::Key:
                // The field edits itself first; listeners then hear Backspace like every other
                // key.
                if (_focused && raw.text == "Backspace") _focused->Backspace();
                _keyListeners.Invoke(raw.text);
                break;
            case RawKind::Text:
                if (_focused) _focused->Insert(raw.text);
                break;
        }
    }
}

void Input::Send(Component* target, PointerKind kind, Vec2 position, Vec2 delta) {
    // Liveness is tested again for each notice, as a handler may have switched the target off
    // since the press. The notice is then dropped, not passed to an ancestor.
    if (target && target->IsLive()) target->OnPointer({kind, position, delta});
}

void Input::Down(Vec2 position) {
    if (_pressed) Up(_lastPosition);  // a lost release: end the old gesture first
    _pressed = true;
    _dragging = false;
    _pressPosition = _lastPosition = position;
    _pressNode = _scene.HitTest(position);
    // Each kind is looked up by itself, so one press can offer a click to a child and a drag to
    // its ancestor.
    _pressTarget = HandlerFor(_pressNode, PointerKind::Press);
    _clickTarget = HandlerFor(_pressNode, PointerKind::Click);
    _dragTarget = HandlerFor(_pressNode, PointerKind::DragBegin);
    // Focus is dropped before Press is sent, so a Press handler that sets it has the last word.
    if (_focused && _focused != _clickTarget) _focused = nullptr;
    Send(_pressTarget, PointerKind::Press, position, {});
}

void Input::Move(Vec2 position) {
    if (!_pressed) return;
    // The comparison is strict: 10 units from the press is still a tap, while a move by (6, 9),
    // about 10.8 units, begins a drag.
    if (!_dragging && Distance(position, _pressPosition) > DragThreshold) {
        _dragging = true;
        // The drag begins where it was recognised, not where the press was.
        Send(_dragTarget, PointerKind::DragBegin, position, position - _pressPosition);
    }
    // Also runs for the move that began the drag, and the deltas overlap: pressed at 0, moved to
    // 4, then to 12, the target gets DragBegin with 12 and Drag with 8.
    if (_dragging) Send(_dragTarget, PointerKind::Drag, position, position - _lastPosition);
    _lastPosition = position;
}

void Input::Up(Vec2 position) {
    if (!_pressed) return;
    // Played as a move first, so a swipe with no moves in between ends as a drag, not a click.
    // This must come before _pressed is cleared, since Move ignores an unpressed pointer.
    if (position != _lastPosition) Move(position);
    _pressed = false;
    Send(_pressTarget, PointerKind::Release, position, {});
    if (_dragging) {
        Send(_dragTarget, PointerKind::DragEnd, position, {});
    } else if (_clickTarget) {
        Node* over = _scene.HitTest(position);
        const Node& owner = _clickTarget->Owner();
        if (over && (over == &owner || owner.IsAncestorOf(*over)))
            Send(_clickTarget, PointerKind::Click, position, {});
    }
    _dragging = false;
    _pressNode = nullptr;
    _pressTarget = _clickTarget = _dragTarget = nullptr;
}

// Independent of any press: a wheel turned while dragging scrolls what is under the pointer.
void Input::Turn(Vec2 position, float notches) {
    Send(HandlerFor(_scene.HitTest(position), PointerKind::Wheel), PointerKind::Wheel, position,
         {0, notches});
}

}  // namespace lockstep
