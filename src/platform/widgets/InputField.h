// A single-line text input: a click gives it the focus, typed text and Backspace edit it, and
// its placeholder shows while it is empty.
#pragma once

#include <string>

#include "platform/scene/TextInput.h"

namespace lockstep {

class Label;

class InputField : public TextInput {
  public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    // Appends typed UTF-8 text, up to CharacterLimit code points (0: no limit).
    void Insert(const std::string& utf8) override;
    // Removes the last code point.
    void Backspace() override;

    size_t CharacterLimit = 0;
    // The label that shows the text, and the one that shows the hint while the text is empty.
    Label* TextLabel = nullptr;
    Label* Placeholder = nullptr;

    bool IsFocused() const;
    void Focus();

    void OnCreate() override;
    // Keeps the caret with the focus, wherever the focus went.
    void OnFrame(float dt) override;
    bool Handles(PointerKind kind) const override { return kind == PointerKind::Click; }
    void OnPointer(const PointerEvent& event) override;
    bool IsHitTarget() const override { return true; }

  private:
    void Refresh();
    std::string _text;
};

}  // namespace lockstep
