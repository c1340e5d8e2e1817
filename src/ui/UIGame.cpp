#include "ui/UIGame.h"

#include <stdexcept>

#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/ScreenGroup.h"

namespace lockstep {

namespace {
Node& Part(Node& screen, const char* name) {
    Node* node = screen.FindDescendant(name);
    if (!node) throw std::runtime_error(screen.Name() + " has no " + name + " in the layout");
    return *node;
}
}  // namespace

void UIGame::OnCreate() {
    Node& screen = Owner();
    ScreenGroup = screen.Get<::lockstep::ScreenGroup>();
    CurLevelText = Part(screen, "CurLevelText").Get<Label>();
    BlackMap = &Part(screen, "BlackMap");
    WhiteMap = &Part(screen, "WhiteMap");
    if (!ScreenGroup || !CurLevelText)
        throw std::runtime_error("UIGame needs a screen group and a CurLevelText label");
}

void UIGame::SetActive(bool active) {
    ScreenGroup->Alpha = active ? 1.0f : 0.0f;
    ScreenGroup->BlocksPointers = active;
    GetEngine().GetTrace().Emit("screen", {{"name", Owner().Name()}, {"shown", active}});
}

}  // namespace lockstep
