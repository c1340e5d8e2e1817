// The dialog that asks for one line of text.
#pragma once

#include <functional>
#include <string>

#include "ui/UIScreen.h"

namespace lockstep {

class Button;
class InputField;
class Label;

class UICommonTextField : public UIScreen {
  public:
    using Callback = std::function<void(const std::string&)>;

    Button* Button1 = nullptr;
    Button* CloseButton = nullptr;
    Label* Button1Text = nullptr;
    Label* Placeholder = nullptr;
    Label* InputTips = nullptr;
    InputField* InputField = nullptr;
    Callback _action;

    void Show(const std::string& placeholder, const std::string& inputTips,
              const std::string& buttonText, Callback cb);
    // An empty entry is refused silently: the dialog stays open.
    void OkClick();
    void Hide();
    bool IsShown() const;

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace lockstep
