// Hands a drag on an element inside a scroll view to the list as a release velocity taken only
// from the drag's last stretch in one vertical direction, so that after a drag that turned back
// the list glides on the way the finger last went, at its mean speed over that stretch.
//
// It takes the drag notices itself (it becomes the gesture's drag target), so the scroll view
// is neither moved nor told during the drag; only the velocity is set at its end. Every other
// kind of notice runs the reactions configured for it, as on any pointer trigger.
#pragma once

#include <cstdint>

#include "platform/scene/Math.h"
#include "platform/scene/PointerTrigger.h"

namespace lockstep {

class ScrollView;

class DragScrollViewCheck : public PointerTrigger {
  public:
    // Empty while no scroll view was found.
    ScrollView* _scrollViewMy = nullptr;
    // When and where (canvas units, z 0) the current vertical direction began. Seconds are kept
    // in double: a float would blur the stretch's length after a day of play.
    double lastTime = 0;
    Vec3 lastPos;
    // -1 none yet, 1 up, 0 down.
    int32_t lastForward = -1;

    // The scroll view on this node or its closest ancestor that has one.
    void FindScrollView();

    void OnStart() override;
    void OnEnable() override;
    bool Handles(PointerKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

  private:
    void OnDrag(const PointerEvent& event);
    void OnEndDrag(const PointerEvent& event);
    void Record(Vec2 position);
};

}  // namespace lockstep
