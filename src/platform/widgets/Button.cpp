/*
 * Routes a pointer click to the click listeners or to the refused ones, depending on what blocks
 * the button.
 */
#include "platform/widgets/Button.h"

#include "platform/scene/ScreenGroup.h"

namespace lockstep {

bool Button::IsInteractable() const {
    return Interactable && ScreenGroup::AllowsInteraction(Owner());
}

void Button::Click() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointer(const PointerEvent& event) {
    if (event.kind != PointerKind::Click) return;
    // When a screen group blocks the button, Click runs instead and does nothing.
    if (!Interactable && ScreenGroup::AllowsInteraction(Owner()))
        _onRefused.Invoke();
    else
        Click();
}

}  // namespace lockstep
