/*
 * Holds the typed text as UTF-8 and edits it by whole code points, so a multi-byte character is
 * not split. Edits that change the text end in Refresh, which passes text and caret to the label
 * and shows or hides the placeholder. The limit applies only when text is set or inserted.
 */
#include "platform/widgets/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
bool IsContinuation(char byte) {
    // UTF-8 continuation bytes look like 10xxxxxx, so the top two bits tell them from the first
    // byte of a code point.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

size_t CodePoints(const std::string& utf8) {
    size_t count = 0;
    for (char byte : utf8)
        if (!IsContinuation(byte)) ++count;
    return count;
}

// The byte length of the first `limit` code points (all of the text when it has fewer).
size_t PrefixBytes(const std::string& utf8, size_t limit) {
    size_t seen = 0;
    // The count is compared before it grows, so the loop stops at the first byte past the limit:
    // with limit 2, "aéb" gives 3, one byte for a and two for é.
    for (size_t i = 0; i < utf8.size(); ++i)
        if (!IsContinuation(utf8[i]) && seen++ == limit) return i;
    return utf8.size();
}
}  // namespace

void InputField::SetText(std::string text) {
    if (CharacterLimit > 0) text.resize(PrefixBytes(text, CharacterLimit));
    _text = std::move(text);
    Refresh();
}

void InputField::Insert(const std::string& utf8) {
    std::string room = utf8;
    if (CharacterLimit > 0) {
        const size_t have = CodePoints(_text);
        // The text may already exceed a limit lowered later; testing that first keeps the unsigned
        // subtraction from wrapping.
        room.resize(have >= CharacterLimit ? 0 : PrefixBytes(room, CharacterLimit - have));
    }
    if (room.empty()) return;
    _text += room;
    Refresh();
}

void InputField::Backspace() {
    if (_text.empty()) return;
    // Walks back from the last byte to the one that starts its code point, then erases from there.
    size_t start = _text.size() - 1;
    while (start > 0 && IsContinuation(_text[start])) --start;
    _text.erase(start);
    Refresh();
}

bool InputField::IsFocused() const {
    return Owner().GetScene() && GetEngine().GetInput().Focused() == this;
}

void InputField::Focus() {
    GetEngine().GetInput().SetFocus(this);
    Refresh();
}

void InputField::OnCreate() {
    if (TextLabel) TextLabel->KeepEnd = true;
    Refresh();
}

void InputField::OnFrame(float /*dt*/) {
    if (TextLabel) TextLabel->Caret = IsFocused();
}

void InputField::OnPointer(const PointerEvent& event) {
    if (event.kind == PointerKind::Click && ScreenGroup::AllowsInteraction(Owner())) Focus();
}

void InputField::Refresh() {
    if (TextLabel) {
        TextLabel->SetText(_text);
        TextLabel->Caret = IsFocused();
    }
    if (Placeholder) Placeholder->Owner().SetActive(_text.empty());
}

}  // namespace lockstep
