#include "game/ui/DragScrollViewCheck.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep {

namespace {
constexpr int32_t None = -1;
constexpr int32_t Upwards = 1;
constexpr int32_t Downwards = 0;
}  // namespace

void DragScrollViewCheck::FindScrollView() {
    _scrollViewMy = Owner().GetInParents<ScrollView>();
}

// An element may be laid out before there is a scroll view above it: until one is found, every
// enabling looks again.
void DragScrollViewCheck::OnStart() {
    if (!_scrollViewMy) FindScrollView();
}

void DragScrollViewCheck::OnEnable() {
    if (!_scrollViewMy) FindScrollView();
}

bool DragScrollViewCheck::Handles(PointerKind kind) const {
    // The drag's beginning too: whoever takes it receives the rest of the gesture.
    return kind == PointerKind::DragBegin || kind == PointerKind::Drag ||
           kind == PointerKind::DragEnd || PointerTrigger::Handles(kind);
}

void DragScrollViewCheck::OnPointer(const PointerEvent& event) {
    if (event.kind == PointerKind::Drag) return OnDrag(event);
    if (event.kind == PointerKind::DragEnd) return OnEndDrag(event);
    PointerTrigger::OnPointer(event);
}

void DragScrollViewCheck::OnDrag(const PointerEvent& event) {
    if (event.delta.y > 0 && lastForward != Upwards) {
        lastForward = Upwards;
        Record(event.position);
    } else if (event.delta.y < 0 && lastForward != Downwards) {
        lastForward = Downwards;
        Record(event.position);
    }
}

void DragScrollViewCheck::Record(Vec2 position) {
    lastTime = GetEngine().GetClock().Time();
    lastPos = {position.x, position.y, 0};
}

void DragScrollViewCheck::OnEndDrag(const PointerEvent& event) {
    lastForward = None;
    if (!_scrollViewMy) return;
    const double t = GetEngine().GetClock().Time() - lastTime;
    // A release in the very moment the direction was recorded has no stretch to measure.
    if (t <= 0) {
        _scrollViewMy->Velocity = {};
        return;
    }
    const auto perSecond = [t](float distance) { return static_cast<float>(distance / t); };
    _scrollViewMy->Velocity = {perSecond(event.position.x - lastPos.x),
                               perSecond(event.position.y - lastPos.y)};
}

}  // namespace lockstep
