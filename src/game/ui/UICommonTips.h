// The confirmation dialog: a message and up to two choices, with an optional close button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Label;

class UICommonTips : public UIScreen {
  public:
    using Callback = std::function<void()>;

    Button* Button1 = nullptr;
    Button* Button2 = nullptr;
    Button* CloseButton = nullptr;
    Label* Button1Text = nullptr;
    Label* Button2Text = nullptr;
    Label* Tips = nullptr;
    Callback _action1;
    Callback _action2;

    // A click on a button first closes the dialog (sound, hidden, callbacks detached), then runs
    // the callback this display attached to it. An absent callback only closes.
    void Show(const std::string& tips, const std::string& text1, const std::string& text2,
              bool showCloseBtn, Callback cb1, Callback cb2);
    void Hide();
    bool IsShown() const;

    void OnCreate() override;

  private:
    void Detach();
    void OnKey(const std::string& key);
    std::vector<Subscription> _closers;
    Subscription _action1Listener;
    Subscription _action2Listener;
    Subscription _keyListener;
    // A key answers only a dialog that was up before the frame it arrived in, so the key that
    // opened the dialog (through another screen's listener) does not also answer it.
    int64_t _shownFrame = -1;
};

}  // namespace lockstep
