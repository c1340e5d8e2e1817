/*
 * Binds one reusable row to a level and passes presses on it to the editor screen. OnCreate finds
 * the widgets and subscribes to the buttons once; the listeners read the row's index and editor at
 * the moment of the press, so binding the row to another level needs no new subscriptions. Init
 * relies on the label OnCreate found, so it must come after it. ShowStatus is a separate call that
 * fills the status line and decides whether the action buttons are there.
 */
#include "game/levels/EditorLevelItem.h"

#include <functional>
#include <stdexcept>

#include "game/levels/UIEditorLevel.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
// The row of the level on the grids stands out, so the player sees where they are.
constexpr Color CardColor{0.95f, 0.95f, 0.94f, 1};
constexpr Color CurrentCardColor{0.2f, 0.2f, 0.2f, 1};
constexpr Color TextColor{0.14f, 0.13f, 0.12f, 1};
constexpr Color CurrentTextColor{1, 1, 1, 1};
// The status is said more quietly than the name.
constexpr Color StatusColor{0.42f, 0.42f, 0.42f, 1};
constexpr Color CurrentStatusColor{0.8f, 0.8f, 0.8f, 1};
}  // namespace

void EditorLevelItem::OnCreate() {
    _button = Owner().Get<Button>();
    const Node* text = Owner().FindDescendant("Text");
    Text = text ? text->Get<Label>() : nullptr;
    // Only the button and the name label are required. The status label, the action buttons and
    // their icons may be absent from the row, so each later use of them tests the pointer first.
    if (!_button || !Text)
        throw std::runtime_error(Owner().Name() + " needs a button and a Text label");
    _clickListener = _button->AddListener([this] { ButtonClick(); });
    const Node* status = Owner().FindDescendant("Status");
    Status = status ? status->Get<Label>() : nullptr;
    _actions = {{{"RenameButton", &UIEditorLevel::RenameLevel},
                 {"DuplicateButton", &UIEditorLevel::DuplicateLevel},
                 {"DeleteButton", &UIEditorLevel::DeleteLevel}}};
    for (size_t i = 0; i < _actions.size(); ++i) {
        Action& action = _actions[i];
        const Node* node = Owner().FindDescendant(action.node);
        if (!node) continue;
        action.button = node->Get<Button>();
        // The icon is found by its button's name plus "Icon", so RenameButton looks for
        // RenameButtonIcon among its own descendants. Renaming one node without the other leaves
        // the icon untinted.
        const Node* icon = node->FindDescendant(std::string(action.node) + "Icon");
        action.icon = icon ? icon->Get<Image>() : nullptr;
        if (action.button)
            _actionListeners[i] = action.button->AddListener([this, click = action.click] {
                // Read before the call, which may take this row's level away and rebind it.
                UIEditorLevel* editor = _editorLevel;
                const int index = _index;
                if (editor) std::invoke(click, *editor, index);
            });
    }
}

void EditorLevelItem::Init(const std::string& name, int index, UIEditorLevel* editorLevel) {
    Text->SetText(std::to_string(index + 1) + "-" + name);
    _index = index;
    _editorLevel = editorLevel;
    // Both outcomes set every colour below, since a reused row may still wear those of the level
    // it showed before.
    const bool current = editorLevel && editorLevel->IsCurrent(index);
    Text->Tint = current ? CurrentTextColor : TextColor;
    if (Image* card = Owner().Get<Image>()) card->Tint = current ? CurrentCardColor : CardColor;
    if (Status) Status->Tint = current ? CurrentStatusColor : StatusColor;
    for (const Action& action : _actions)
        if (action.icon) action.icon->Tint = current ? CurrentTextColor : TextColor;
    GetEngine().GetTrace().Emit(
        "row", {{"list", "UIEditorLevel"}, {"index", index}, {"text", Text->GetText()}});
}

void EditorLevelItem::ShowStatus(const std::string& status) {
    if (Status) Status->SetText(status);
    for (const Action& action : _actions)
        if (action.button) action.button->Owner().SetActive(!status.empty());
}

void EditorLevelItem::ButtonClick() {
    if (_editorLevel) _editorLevel->OnEditorLevelItemClick(_index);
}

}  // namespace lockstep
