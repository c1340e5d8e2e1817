/*
 * Gives screens their shared base: required parts found by name, and visibility switched through
 * one screen group. OnCreate must run before SetActive, which uses the group unchecked; a missing
 * group or part throws an error that names the screen.
 */
#include "game/ui/UIScreen.h"

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"

namespace lockstep {

void UIScreen::OnCreate() {
    ScreenGroup = Owner().Get<::lockstep::ScreenGroup>();
    if (!ScreenGroup) throw std::runtime_error(Owner().Name() + " has no screen group");
}

void UIScreen::SetActive(bool active) {
    ScreenGroup->Alpha = active ? 1.0f : 0.0f;
    ScreenGroup->BlocksPointers = active;
    GetEngine().GetTrace().Emit("screen", {{"name", Owner().Name()}, {"shown", active}});
}

Node& UIScreen::Part(const std::string& name) const {
    Node* node = Owner().FindDescendant(name);
    if (!node) throw std::runtime_error(Owner().Name() + " has no " + name + " in the layout");
    return *node;
}

}  // namespace lockstep
