// The base of everything attached to a node: lifecycle steps and pointer notices.
#pragma once

#include <cstddef>

#include "platform/scene/Math.h"

namespace lockstep {

class Node;
class Scene;
class Engine;

// Wheel is a turn of the mouse wheel over the node, not part of a press gesture.
enum class PointerKind { Press, Release, Click, DragBegin, Drag, DragEnd, Wheel };
inline constexpr size_t PointerKindCount = 7;

// Positions are canvas units (origin at the centre, y up); delta is the movement since the
// previous notice of the same gesture, or for Wheel the notches turned in y (positive: up).
struct PointerEvent {
    PointerKind kind = PointerKind::Press;
    Vec2 position;
    Vec2 delta;
};

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& Owner() const { return *_owner; }
    // Only valid once the owner belongs to a scene.
    Scene& GetScene() const;
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, owner active in the hierarchy, and created.
    bool IsLive() const;

    // Lifecycle, run by the scene: every OnCreate of a scene runs before any OnStart; OnStart
    // runs once before the first OnFrame; OnEnable each time the component becomes live.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnEnable() {}
    virtual void OnFrame(float /*dt*/) {}
    virtual void OnDestroy() {}
    // Layout pass, after the frame's work and before drawing: containers place their children.
    virtual void OnLayout() {}

    // Pointer notices go to the nearest component, on the hit node or its ancestors, that handles
    // the kind.
    virtual bool Handles(PointerKind) const { return false; }
    virtual void OnPointer(const PointerEvent&) {}
    // Whether the owner's rectangle catches pointers (images do, labels do not).
    virtual bool IsHitTarget() const { return false; }

  private:
    friend class Node;
    friend class Scene;
    Node* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;  // as last announced through OnEnable
};

}  // namespace lockstep
