/*
 * Fills, shows and hides the help panel by switching its whole node on and off, so the node's
 * active flag is the only record of whether it is open. Creation looks up the box and the close
 * button once, while each opening writes the texts again from a table that pairs node names with
 * text ids.
 */
#include "game/ui/UIHelp.h"

#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
using L = LanguageManager;
// Each label of the panel and its text.
struct Line {
    const char* node;
    int text;
};
constexpr Line Lines[] = {
    {"HelpTitle", L::Help_Title},        {"HelpRoadText", L::Help_Road},
    {"HelpWallText", L::Help_Wall},      {"HelpGapText", L::Help_Gap},
    {"HelpArrowText", L::Help_Arrow},    {"HelpStartText", L::Help_Start},
    {"HelpGoalText", L::Help_Goal},      {"HelpRule", L::Help_Rule},
    {"HelpKeysMove", L::Help_Keys_Move}, {"HelpKeysUndo", L::Help_Keys_Undo},
    {"HelpKeysMore", L::Help_Keys_More},
};
}  // namespace

void UIHelp::OnCreate() {
    _box = Owner().FindDescendant("HelpBox");
    if (Node* close = Owner().FindDescendant("HelpCloseButton")) CloseButton = close->Get<Button>();
    if (CloseButton) _closeListener = CloseButton->AddListener([this] { Close(); });
}

void UIHelp::Open() {
    const L& texts = *Managers::Instance()->LanguageManager;
    // A name the layout lacks, or a node without a label, is skipped, and the other lines are
    // still filled.
    for (const Line& line : Lines)
        if (Node* node = Owner().FindDescendant(line.node))
            if (auto* label = node->Get<Label>()) label->SetText(texts.GetText(line.text));
    Owner().SetActive(true);
}

void UIHelp::Close() {
    Owner().SetActive(false);
}

bool UIHelp::IsOpen() const {
    return Owner().ActiveSelf();
}

void UIHelp::OnPointer(const PointerEvent& event) {
    // If creation found no box, a click anywhere closes the panel; other kinds of pointer event
    // end here without effect.
    if (event.kind == PointerKind::Click && !(_box && _box->WorldRect().Contains(event.position)))
        Close();
}

}  // namespace lockstep
