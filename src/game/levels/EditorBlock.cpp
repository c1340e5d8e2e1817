/*
 * Draws one cell of the editor grid from a table indexed by block type, and passes presses on it
 * to the editor screen. OnCreate finds the widgets, Init then ties the cell to its screen, board
 * and position, and UpdateBlock redraws it whenever its type changes. A press changes nothing here
 * by itself; the screen decides what follows.
 */
#include "game/levels/EditorBlock.h"

#include <array>
#include <stdexcept>

#include "game/core/Const.h"
#include "game/levels/UIEditorLevel.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {

enum class Mark { None, Arrow, Piece, Goal };

// By BlockType value. The arrow's artwork points left; turns are counter-clockwise degrees.
struct Look {
    const char* black;
    const char* white;
    Mark mark;
    float turn;
};
// The position in the table is the BlockType value, so a new type needs its row at the matching
// index; without one it falls back to Unknown and shows as a bare road.
constexpr std::array<Look, 9> Looks{{
    // An empty cell is the hole it leaves in play; its lip shows the maker where to press.
    {"Black_Gap", "White_Gap", Mark::None, 0},
    {"Black_Wall", "White_Wall", Mark::None, 0},
    {"Black_Road", "White_Road", Mark::None, 0},
    {"Black_Road", "White_Road", Mark::Piece, 0},
    {"Black_Road", "White_Road", Mark::Goal, 0},
    {"Black_Road", "White_Road", Mark::Arrow, 0},
    {"Black_Road", "White_Road", Mark::Arrow, 180},
    {"Black_Road", "White_Road", Mark::Arrow, -90},
    {"Black_Road", "White_Road", Mark::Arrow, 90},
}};
// A value outside the enumeration looks like a road.
constexpr Look Unknown{"Black_Road", "White_Road", Mark::None, 0};

// One comparison guards both ends: 9 is past the last row, and a negative value becomes a huge
// size_t, so either gives Unknown.
const Look& LookOf(BlockType type) {
    const auto index = static_cast<size_t>(type);
    return index < Looks.size() ? Looks[index] : Unknown;
}

constexpr Color Opaque{1, 1, 1, 1};
// The goal markers the board builder puts on each board.
constexpr Color BlackGoal{1, 1, 1, 1};
constexpr Color WhiteGoal{0, 0, 0, 1};

Image* PartImage(const Node& owner, const char* name) {
    const Node* node = owner.FindDescendant(name);
    return node ? node->Get<Image>() : nullptr;
}
}  // namespace

// Throws when any part is missing, which is why the drawing methods below use these pointers
// without checking them.
void EditorBlock::OnCreate() {
    _button = Owner().Get<Button>();
    _image = Owner().Get<Image>();
    const Node* name = Owner().FindDescendant("Name");
    Name = name ? name->Get<Label>() : nullptr;
    Arrow = PartImage(Owner(), "Arrow");
    Piece = PartImage(Owner(), "Piece");
    Goal = PartImage(Owner(), "Goal");
    if (!_button || !_image || !Name || !Arrow || !Piece || !Goal)
        throw std::runtime_error(Owner().Name() +
                                 " needs a button, an image, a Name label and its marks");
    _clickListener = _button->AddListener([this] { OnClick(); });
}

// The screen is null until Init has run, and a press before that is ignored.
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
    _image->Tint = Opaque;
    _image->Sprite = GetSprigeName();
    ShowMark();
}

std::string EditorBlock::GetSprigeName() const {
    const Look& look = LookOf(BlockType);
    return MapType == MapType::Black ? look.black : look.white;
}

// A look has a single mark, so switching each image by comparison leaves at most one on, and
// Mark::None turns all three off.
void EditorBlock::ShowMark() {
    const Look& look = LookOf(BlockType);
    const bool black = MapType == MapType::Black;
    const Color piece = black ? Const::BlackHero : Const::WhiteHero;
    const std::pair<Image*, Mark> marks[] = {
        {Arrow, Mark::Arrow}, {Piece, Mark::Piece}, {Goal, Mark::Goal}};
    for (const auto& [image, mark] : marks) image->Owner().SetActive(look.mark == mark);
    // Set for every type, so a cell repainted from one arrow to another never keeps the old angle:
    // 180 turns the left-pointing artwork to the right.
    Arrow->Owner().Rotation = look.turn;
    Arrow->Tint = piece;
    Piece->Tint = piece;
    Goal->Tint = black ? BlackGoal : WhiteGoal;
}

}  // namespace lockstep
