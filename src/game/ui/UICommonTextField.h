// The dialog that asks for one line of text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class InputField;
class Label;

class UICommonTextField : public UIScreen {
  public:
    using Callback = std::function<void(const std::string&)>;
    // Given what was typed; true when the dialog has done its work and closes.
    using PasteCallback = std::function<bool(const std::string&)>;

    Button* Button1 = nullptr;
    Button* CloseButton = nullptr;
    Label* Button1Text = nullptr;
    Label* Placeholder = nullptr;
    Label* InputTips = nullptr;
    ::lockstep::InputField* InputField = nullptr;  // qualified: the field carries its type's name
    Button* PasteCodeButton = nullptr;             // shown only while a paste is offered
    Callback _action;
    PasteCallback _pasteAction;
    std::function<bool(const std::string&)> _accepts;
    std::string _refusal;

    void Show(const std::string& placeholder, const std::string& inputTips,
              const std::string& buttonText, Callback cb);
    // After Show: until the dialog closes, an entry `accepts` refuses is not taken (nor given to
    // a paste); a toast says `refusal` and the dialog stays open for a correction.
    void AcceptOnly(std::function<bool(const std::string&)> accepts, std::string refusal);
    // After Show: also offers a paste under the dialog, until it closes.
    void OfferPaste(const std::string& buttonText, PasteCallback cb);
    // An empty entry is refused silently: the dialog stays open.
    void OkClick();
    void PasteClick();
    void Hide();
    bool IsShown() const;

    void OnCreate() override;

  private:
    void Close();
    bool Refuses(const std::string& text) const;
    void OnKey(const std::string& key);
    Subscription _okListener;
    Subscription _closeListener;
    Subscription _pasteListener;
    Subscription _keyListener;
    // As for the confirmation dialog: the key that opened it does not also answer it.
    int64_t _shownFrame = -1;
};

}  // namespace lockstep
