#include "platform/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace lockstep {

namespace {
// Below this speed (canvas units per second) a glide is over: the eye no longer sees it move.
constexpr float StopSpeed = 1;
// How fast the tracked drag velocity follows the latest movement: the share taken in one
// second, so the smoothing is the same whatever the frame rate.
constexpr double VelocitySmoothing = 10;

// The content's local y at scroll offset 0: its top edge on the viewport's top edge.
float TopAlignedY(const Node& view, const Node& content) {
    return view.RectSize().y / 2 - content.Size.y / 2;
}
}  // namespace

float ScrollView::ScrollOffset() const {
    if (!Content) return 0;
    return Content->LocalPosition.y - TopAlignedY(Owner(), *Content);
}

float ScrollView::MaxScrollOffset() const {
    if (!Content) return 0;
    return std::max(0.0f, Content->Size.y - Owner().RectSize().y);
}

void ScrollView::SetScrollOffset(float offset) {
    if (!Content) return;
    Content->LocalPosition.y =
        TopAlignedY(Owner(), *Content) + std::clamp(offset, 0.0f, MaxScrollOffset());
}

bool ScrollView::Handles(PointerKind kind) const {
    return kind == PointerKind::DragBegin || kind == PointerKind::Drag ||
           kind == PointerKind::DragEnd || kind == PointerKind::Wheel;
}

void ScrollView::OnPointer(const PointerEvent& event) {
    const double now = GetEngine().GetClock().Time();
    switch (event.kind) {
        case PointerKind::DragBegin:
            _dragging = true;
            Velocity = {};
            _lastDragTime = now;
            break;
        case PointerKind::Drag: {
            if (!_dragging) break;
            SetScrollOffset(ScrollOffset() + event.delta.y);
            const double dt = now - _lastDragTime;
            // Several notices can arrive within one frame; the first of them carries the time.
            if (dt <= 0) break;
            const float latest = static_cast<float>(event.delta.y / dt);
            const float share = static_cast<float>(std::min(1.0, dt * VelocitySmoothing));
            Velocity.y += (latest - Velocity.y) * share;
            _lastDragTime = now;
            break;
        }
        case PointerKind::DragEnd: {
            if (!_dragging) break;
            _dragging = false;
            // A finger that rested before lifting has no speed left to hand on.
            const double dt = now - _lastDragTime;
            const float share = static_cast<float>(std::min(1.0, dt * VelocitySmoothing));
            Velocity.y -= Velocity.y * share;
            break;
        }
        case PointerKind::Wheel:
            // Turning up brings the content above into view, as on every desktop list. A glide
            // still running would carry the list on past where the wheel put it.
            Velocity = {};
            SetScrollOffset(ScrollOffset() - event.delta.y * WheelStep);
            break;
        default:
            break;
    }
}

void ScrollView::OnFrame(float dt) {
    if (_dragging || !Content || Velocity.y == 0) return;
    const float wanted = ScrollOffset() + Velocity.y * dt;
    const float reached = std::clamp(wanted, 0.0f, MaxScrollOffset());
    SetScrollOffset(reached);
    Velocity = Velocity * std::pow(DecelerationRate, dt);
    if (std::abs(Velocity.y) < StopSpeed || reached != wanted) Velocity = {};
    if (Velocity.y != 0) GetEngine().StayAwake();
}

}  // namespace lockstep
