// The help panel over the game screen: every kind of cell drawn as the boards draw it with a line
// on each, the rule of the two goals, and the keys. Like a dialog it catches every pointer while
// open, so no swipe under it moves the pieces; a click beside it or on its close button closes it.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;

class UIHelp : public Component {
  public:
    Button* CloseButton = nullptr;

    // The texts are set at each opening: the language may have changed since.
    void Open();
    void Close();
    bool IsOpen() const;

    void OnCreate() override;
    bool Handles(PointerKind) const override { return true; }
    void OnPointer(const PointerEvent& event) override;

  private:
    Node* _box = nullptr;
    Subscription _closeListener;
};

}  // namespace lockstep
