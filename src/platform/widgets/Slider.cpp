#include "platform/widgets/Slider.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/ScreenGroup.h"

namespace lockstep {

namespace {
// Where `value` stands between the two ends, from 0 to 1; an empty range stands at its start.
float Fraction(float value, float min, float max) {
    if (max <= min) return 0;
    return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}
}  // namespace

void Slider::SetValue(float value) {
    // Not std::clamp: a range authored the wrong way round must not be undefined behaviour.
    const float clamped = std::max(MinValue, std::min(MaxValue, value));
    if (clamped == _value) return;
    _value = clamped;
    _onChange.Invoke(_value);
}

float Slider::ValueAt(Vec2 position) const {
    const Rect rect = Owner().WorldRect();
    if (rect.size.x <= 0) return MinValue;
    const float left = rect.center.x - rect.size.x / 2;
    const float t = std::clamp((position.x - left) / rect.size.x, 0.0f, 1.0f);
    return MinValue + t * (MaxValue - MinValue);
}

bool Slider::Handles(PointerKind kind) const {
    return kind == PointerKind::Press || kind == PointerKind::DragBegin ||
           kind == PointerKind::Drag;
}

void Slider::OnPointer(const PointerEvent& event) {
    if (!Interactable || !ScreenGroup::AllowsInteraction(Owner())) return;
    SetValue(ValueAt(event.position));
}

void Slider::OnLayout() {
    const float fraction = Fraction(_value, MinValue, MaxValue);
    if (Fill) {
        Fill->AnchorMin = {0, 0};
        Fill->AnchorMax = {fraction, 1};
        Fill->Size = {0, 0};
        Fill->LocalPosition = {0, 0, Fill->LocalPosition.z};
    }
    if (Handle) Handle->LocalPosition.x = (fraction - 0.5f) * Owner().RectSize().x;
}

}  // namespace lockstep
