// One row of the editor's level panel: the level's number (from 1) and name; a press opens it.
// Rows are reused for other levels as the list scrolls, so Init sets up all of it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Label;
class UIEditorLevel;

class EditorLevelItem : public Component {
  public:
    UIEditorLevel* _editorLevel = nullptr;
    Button* _button = nullptr;
    Label* Text = nullptr;
    int32_t _index = 0;  // in the shown list, from 0

    // Announced in the trace as {"ev":"row","list":"UIEditorLevel","index","text"}.
    void Init(const std::string& name, int index, UIEditorLevel* editorLevel);
    void ButtonClick();

    void OnCreate() override;

  private:
    Subscription _clickListener;
};

}  // namespace lockstep
