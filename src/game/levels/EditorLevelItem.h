// One row of the editor's level panel: the level's number (from 1) and name, and for an own
// level its status and the actions on it (rename, duplicate, delete); a press elsewhere opens it.
// Rows are reused for other levels as the list scrolls, so Init sets up all of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Image;
class Label;
class UIEditorLevel;

class EditorLevelItem : public Component {
  public:
    UIEditorLevel* _editorLevel = nullptr;
    Button* _button = nullptr;
    Label* Text = nullptr;
    Label* Status = nullptr;  // the own level's status; empty on other lists
    int32_t _index = 0;       // in the shown list, from 0

    // Announced in the trace as {"ev":"row","list":"UIEditorLevel","index","text"}.
    void Init(const std::string& name, int index, UIEditorLevel* editorLevel);
    // An empty status is a row of a list that is not the player's own: no actions either.
    void ShowStatus(const std::string& status);
    void ButtonClick();

    void OnCreate() override;

  private:
    struct Action {
        const char* node = nullptr;
        void (UIEditorLevel::*click)(int index) = nullptr;
        Button* button = nullptr;
        Image* icon = nullptr;
    };
    std::array<Action, 3> _actions;
    Subscription _clickListener;
    std::array<Subscription, 3> _actionListeners;
};

}  // namespace lockstep
