#include "platform/widgets/Toggle.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/ScreenGroup.h"

namespace lockstep {

namespace {
// A listener may regroup toggles while they are being switched, so walk a copy.
void TurnOthersOff(const ToggleGroup& group, const Toggle& keep) {
    const std::vector<Toggle*> toggles = group.Toggles();
    for (Toggle* other : toggles)
        if (other != &keep) other->SetIsOn(false);
}
}  // namespace

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    ShowGraphic();
    // The others go off first, so that this toggle's listeners already see a consistent group.
    if (on && _group) TurnOthersOff(*_group, *this);
    _onChange.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == _group) return;
    if (_group) std::erase(_group->_toggles, this);
    _group = group;
    if (!_group) return;
    _group->_toggles.push_back(this);
    if (_isOn) TurnOthersOff(*_group, *this);
}

void Toggle::SetGraphic(Node* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() const {
    if (_graphic) _graphic->SetActive(_isOn);
}

// Grouping is kept consistent by the setters, whichever order the layout calls them in.
void Toggle::OnCreate() {}

void Toggle::OnPointer(const PointerEvent& event) {
    if (event.kind != PointerKind::Click) return;
    if (!Interactable || !ScreenGroup::AllowsInteraction(Owner())) return;
    if (_isOn && _group && !_group->AllowSwitchOff) return;
    SetIsOn(!_isOn);
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto on =
        std::find_if(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->IsOn(); });
    return on == _toggles.end() ? nullptr : *on;
}

}  // namespace lockstep
