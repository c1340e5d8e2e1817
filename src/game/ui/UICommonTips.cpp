/*
 * Shows a message whose buttons carry two layers of listeners: a permanent one that closes the
 * dialog, and one for each callback given to Show, which lasts for that display. The closing
 * listener detaches the callbacks during the very click that should run them, so this relies on
 * the button still calling a listener removed while its click is being handled. Keys go through
 * the same button clicks.
 */
#include "game/ui/UICommonTips.h"

#include <utility>

#include "game/core/AudioManager.h"
#include "game/core/Managers.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"

namespace lockstep {

void UICommonTips::OnCreate() {
    UIScreen::OnCreate();
    Button1 = &PartOf<Button>("Button1");
    Button2 = &PartOf<Button>("Button2");
    CloseButton = &PartOf<Button>("CloseButton");
    Button1Text = &PartOf<Label>("Button1Text");
    Button2Text = &PartOf<Label>("Button2Text");
    Tips = &PartOf<Label>("Tips");
    // Added first and kept for good, so closing always runs before the display's own callback.
    for (auto [button, name] : {std::pair{Button1, "Button1"}, std::pair{Button2, "Button2"},
                                std::pair{CloseButton, "CloseButton"}}) {
        // The name is copied into the listener because the loop variable is gone by the time of a
        // click; the literal it points to lives on.
        _closers.push_back(button->AddListener([this, name = name] {
            GetEngine().GetTrace().Emit("dialog-closed", {{"button", name}});
            Hide();
        }));
    }
    _keyListener =
        GetEngine().GetInput().AddKeyListener([this](const std::string& key) { OnKey(key); });
}

bool UICommonTips::IsShown() const {
    return ScreenGroup->BlocksPointers;
}

void UICommonTips::Show(const std::string& tips, const std::string& text1, const std::string& text2,
                        bool showCloseBtn, Callback cb1, Callback cb2) {
    // Shown over a display that was never answered: that display's callbacks must not run on
    // this one's clicks.
    Detach();
    Tips->SetText(tips);
    Button1Text->SetText(text1);
    Button2Text->SetText(text2);
    _action1 = std::move(cb1);
    _action2 = std::move(cb2);
    CloseButton->Owner().SetActive(showCloseBtn);
    // Tests the members, since cb1 and cb2 were moved from above.
    if (_action1) _action1Listener = Button1->AddListener(_action1);
    if (_action2) _action2Listener = Button2->AddListener(_action2);
    SetActive(true);
    _shownFrame = GetEngine().GetClock().Frame();
    GetEngine().GetTrace().Emit(
        "dialog", {{"tips", tips}, {"text1", text1}, {"text2", text2}, {"close", showCloseBtn}});
}

// Closing from code runs neither callback; only a button click does.
void UICommonTips::Hide() {
    PlayButtonSound();
    SetActive(false);
    Detach();
}

void UICommonTips::Detach() {
    _action1Listener.Reset();
    _action2Listener.Reset();
    _action1 = nullptr;
    _action2 = nullptr;
}

void UICommonTips::OnKey(const std::string& key) {
    if (!IsShown() || _shownFrame >= GetEngine().GetClock().Frame()) return;
    // With the close button hidden, Escape answers as Button1, while Return takes Button2. Callers
    // should therefore pass the cancelling choice first, as the exit dialog does with Cancel and
    // Ok.
    if (key == "Escape")
        (CloseButton->Owner().ActiveSelf() ? CloseButton : Button1)->Click();
    else if (key == "Return")
        Button2->Click();
}

}  // namespace lockstep
