#include "game/levels/EditorBlock.h"

#include <array>
#include <stdexcept>

#include "game/core/Const.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/levels/UIEditorLevel.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {
using L = LanguageManager;

// By BlockType value. Directional roads carry no arrow here: the word tells the direction.
struct Look {
    const char* black;
    const char* white;
    int text;  // 0: the empty text
};
constexpr std::array<Look, 9> Looks{{
    {"Rect110", "Rect110", 0},
    {"Black_Wall", "White_Wall", L::Wall},
    {"Black_Road", "White_Road", L::Road},
    {"Black_Road", "White_Road", L::Start},
    {"Black_Road", "White_Road", L::End},
    {"Black_Road", "White_Road", L::Left},
    {"Black_Road", "White_Road", L::Right},
    {"Black_Road", "White_Road", L::Up},
    {"Black_Road", "White_Road", L::Down},
}};

constexpr Color Opaque{1, 1, 1, 1};
constexpr Color WhiteWord{1, 1, 1, 1};
constexpr Color BlackWord{0, 0, 0, 1};
}  // namespace

void EditorBlock::OnCreate() {
    _button = Owner().Get<Button>();
    _image = Owner().Get<Image>();
    const Node* name = Owner().FindDescendant("Name");
    Name = name ? name->Get<Label>() : nullptr;
    if (!_button || !_image || !Name)
        throw std::runtime_error(Owner().Name() + " needs a button, an image and a Name label");
    _clickListener = _button->AddListener([this] { OnClick(); });
}

void EditorBlock::OnClick() {
    if (_editorLevel) _editorLevel->OnBlockClick(this);
}

void EditorBlock::Init(UIEditorLevel* editorLevel, ::lockstep::MapType mapType,
                       ::lockstep::BlockType type, int row, int col) {
    _editorLevel = editorLevel;
    MapType = mapType;
    BlockType = type;
    Row = row;
    Col = col;
    UpdateBlock(type);
}

void EditorBlock::UpdateBlock(::lockstep::BlockType type) {
    BlockType = type;
    const bool black = MapType == MapType::Black;
    _image->Tint = type != BlockType::None ? Opaque : black ? Const::BlackEmpty : Const::WhiteEmpty;
    _image->Sprite = GetSprigeName();
}

std::string EditorBlock::GetSprigeName() {
    const bool black = MapType == MapType::Black;
    Name->Tint = black ? WhiteWord : BlackWord;
    const auto index = static_cast<size_t>(BlockType);
    // A value outside the enumeration keeps its word and looks like a road.
    if (index >= Looks.size()) return black ? "Black_Road" : "White_Road";
    const Look& look = Looks[index];
    Name->SetText(look.text ? Managers::Instance()->LanguageManager->GetText(look.text)
                            : std::string());
    return black ? look.black : look.white;
}

}  // namespace lockstep
