/*
 * Asks for a line of text and passes it to a callback held for one display. Show comes first,
 * because it clears the entry check and the paste action that AcceptOnly and OfferPaste then add.
 * OK and paste both put typed text through Refuses, and an answer that is taken ends in Close, as
 * does a dismissal. Return and Escape click the buttons themselves, so keys and pointer share one
 * path.
 */
#include "game/ui/UICommonTextField.h"

#include "game/core/AudioManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/ui/UIPopTips.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"

namespace lockstep {

void UICommonTextField::OnCreate() {
    UIScreen::OnCreate();
    Button1 = &PartOf<Button>("Button1");
    CloseButton = &PartOf<Button>("CloseButton");
    Button1Text = &PartOf<Label>("Button1Text");
    Placeholder = &PartOf<Label>("Placeholder");
    InputTips = &PartOf<Label>("InputTips");
    InputField = &PartOf<::lockstep::InputField>("InputField");
    _okListener = Button1->AddListener([this] { OkClick(); });
    _closeListener = CloseButton->AddListener([this] { Hide(); });
    PasteCodeButton = &PartOf<Button>("PasteCodeButton");
    _pasteListener = PasteCodeButton->AddListener([this] { PasteClick(); });
    _keyListener =
        GetEngine().GetInput().AddKeyListener([this](const std::string& key) { OnKey(key); });
}

bool UICommonTextField::IsShown() const {
    return ScreenGroup->BlocksPointers;
}

void UICommonTextField::Show(const std::string& placeholder, const std::string& inputTips,
                             const std::string& buttonText, Callback cb) {
    Placeholder->SetText(placeholder);
    Button1Text->SetText(buttonText);
    InputTips->SetText(inputTips);
    _action = std::move(cb);
    // Cleared here as well as in Close, because Show may replace a display that was never closed,
    // and its paste offer and entry check must not carry over.
    _pasteAction = nullptr;
    _accepts = nullptr;
    PasteCodeButton->Owner().SetActive(false);
    SetActive(true);
    // Typing goes straight into the field, without a click on it first.
    InputField->Focus();
    _shownFrame = GetEngine().GetClock().Frame();
    GetEngine().GetTrace().Emit(
        "input-dialog",
        {{"placeholder", placeholder}, {"tips", inputTips}, {"button", buttonText}});
}

void UICommonTextField::OkClick() {
    const std::string text = InputField->GetText();
    // Emptiness is tested first, so an empty entry never reaches the check and brings up no toast.
    if (text.empty() || Refuses(text)) return;
    GetEngine().GetTrace().Emit("input-closed", {{"text", text}});
    // A copy: the callback may show the dialog again and replace _action while it runs.
    if (const Callback action = _action) action(text);
    Close();
}

void UICommonTextField::AcceptOnly(std::function<bool(const std::string&)> accepts,
                                   std::string refusal) {
    _accepts = std::move(accepts);
    _refusal = std::move(refusal);
}

// True means the caller must stop. Without a check set, every text passes; a refusal also shows
// the toast and takes the focus back, although the method is const.
bool UICommonTextField::Refuses(const std::string& text) const {
    if (!_accepts || _accepts(text)) return false;
    Managers::Instance()->UIManager->PopTips->ShowPop(_refusal);
    // The click on the button took the focus; the correction is typed straight in again.
    InputField->Focus();
    return true;
}

void UICommonTextField::OfferPaste(const std::string& buttonText, PasteCallback cb) {
    PartOf<Label>("PasteCodeText").SetText(buttonText);
    _pasteAction = std::move(cb);
    PasteCodeButton->Owner().SetActive(true);
}

void UICommonTextField::PasteClick() {
    // A copy, as for OkClick; a paste that is refused keeps the dialog open for another try.
    const std::string text = InputField->GetText();
    // Unlike OK, an empty field skips the check and goes on to the paste callback, which decides
    // by its own result whether the dialog closes.
    if (!text.empty() && Refuses(text)) return;
    if (const PasteCallback action = _pasteAction; !action || !action(text)) return;
    GetEngine().GetTrace().Emit("input-closed", {{"text", InputField->GetText()}});
    Close();
}

// The null text in the trace tells a dismissal from an answer, and it is written only if the
// dialog was up.
void UICommonTextField::Hide() {
    if (IsShown()) GetEngine().GetTrace().Emit("input-closed", {{"text", nullptr}});
    Close();
}

void UICommonTextField::Close() {
    PlayButtonSound();
    InputField->SetText("");
    // Typing after the dialog closed must not fill a field nobody sees.
    if (InputField->IsFocused()) GetEngine().GetInput().SetFocus(nullptr);
    SetActive(false);
    _action = nullptr;
    _pasteAction = nullptr;
    _accepts = nullptr;
}

void UICommonTextField::OnKey(const std::string& key) {
    // A dialog shown in frame 120 ignores keys until frame 121.
    if (!IsShown() || _shownFrame >= GetEngine().GetClock().Frame()) return;
    if (key == "Return")
        Button1->Click();
    else if (key == "Escape")
        CloseButton->Click();
}

}  // namespace lockstep
