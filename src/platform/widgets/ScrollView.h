// A vertical scroll view: its Content child moves with drags, glides on with the release
// velocity, slows down and stops at the ends. A wheel notch moves it WheelStep at once.
#pragma once

#include "platform/scene/Component.h"

namespace lockstep {

class Node;

class ScrollView : public Component {
  public:
    Node* Content = nullptr;
    // Canvas units per second; set by drags, by code, and read when a drag ends.
    Vec2 Velocity;
    // The share of the velocity kept after one second of gliding.
    float DecelerationRate = 0.135f;
    // Canvas units one notch of the mouse wheel scrolls.
    float WheelStep = 100;

    // 0 with the content's top at the viewport's top, growing as the content moves up.
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    float MaxScrollOffset() const;
    bool IsDragging() const { return _dragging; }

    bool Handles(PointerKind kind) const override;
    void OnPointer(const PointerEvent& event) override;
    void OnFrame(float dt) override;

  private:
    bool _dragging = false;
    double _lastDragTime = 0;
};

}  // namespace lockstep
