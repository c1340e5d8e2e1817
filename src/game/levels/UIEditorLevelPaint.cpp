// The editor's grids and tools: loading a level onto the cells, the nine tools with their keys,
// painting by press and by drag under the one-Start-one-End rule, clearing, and taking paints and
// clears back.
#include <array>
#include <stdexcept>
#include <utility>

#include "game/core/AssetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/levels/EditorBlock.h"
#include "game/levels/EditorLevelData.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIPopTips.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"

namespace lockstep {

namespace {
using L = LanguageManager;

// The cells of a grid stand at row x 7 + col of their list, whatever the level's size.
constexpr int Grid = EditorLevelData::Size;

// By BlockType value, which is also the key that picks the tool.
struct Tool {
    const char* node;
    Toggle* UIEditorLevel::*toggle;
    void (UIEditorLevel::*change)(bool);
    int caption;
};
constexpr std::array<Tool, 9> Tools{{
    {"DeleteToggle", &UIEditorLevel::DeleteToggle, &UIEditorLevel::DeleteToggleChange, L::Delete},
    {"WallToggle", &UIEditorLevel::WallToggle, &UIEditorLevel::WallToggleChange, L::Wall},
    {"RoadToggle", &UIEditorLevel::RoadToggle, &UIEditorLevel::RoadToggleChange, L::Road},
    {"StartToggle", &UIEditorLevel::StartToggle, &UIEditorLevel::StartToggleChange, L::Start},
    {"EndToggle", &UIEditorLevel::EndToggle, &UIEditorLevel::EndToggleChange, L::End},
    {"LeftToggle", &UIEditorLevel::LeftToggle, &UIEditorLevel::LeftToggleChange, L::Left},
    {"RightToggle", &UIEditorLevel::RightToggle, &UIEditorLevel::RightToggleChange, L::Right},
    {"UpToggle", &UIEditorLevel::UpToggle, &UIEditorLevel::UpToggleChange, L::Up},
    {"DownToggle", &UIEditorLevel::DownToggle, &UIEditorLevel::DownToggleChange, L::Down},
}};

// Undo and redo by their usual chords; redo has two, as players come from either convention.
constexpr std::pair<const char*, Button * UIEditorLevel::*> HistoryKeys[] = {
    {"Ctrl+Z", &UIEditorLevel::UndoButton},
    {"Ctrl+Y", &UIEditorLevel::RedoButton},
    {"Shift+Ctrl+Z", &UIEditorLevel::RedoButton},
};

// As the game screen dims its undo when there is nothing to take back.
constexpr float DimmedIcon = 0.3f;

// The tool a key picks: "0" to "8", on the main keys or the keypad; -1 for any other key.
int ToolOfKey(const std::string& key) {
    const std::string digit = key.starts_with("Keypad ") ? key.substr(7) : key;
    if (digit.size() != 1 || digit[0] < '0' || digit[0] >= '0' + static_cast<int>(Tools.size()))
        return -1;
    return digit[0] - '0';
}
}  // namespace

void UIEditorLevel::WireTools() {
    for (const Tool& tool : Tools) {
        Toggle& toggle = PartOf<Toggle>(tool.node);
        this->*tool.toggle = &toggle;
        _listeners.push_back(toggle.AddListener(
            [this, change = tool.change](bool value) { (this->*change)(value); }));
    }
}

void UIEditorLevel::ShowToolCaptions() {
    for (const Tool& tool : Tools) {
        Node* caption = (this->*tool.toggle)->Owner().FindDescendant("Caption");
        Label* label = caption ? caption->Get<Label>() : nullptr;
        if (!label) throw std::runtime_error(std::string(tool.node) + " has no Caption label");
        label->SetText(Managers::Instance()->LanguageManager->GetText(tool.caption));
    }
}

void UIEditorLevel::ToolChange(bool value, BlockType type) {
    if (value) _selectId = static_cast<int32_t>(type);
}

void UIEditorLevel::CreateMap(LevelRef levelData) {
    // The same level shown again (back from a test play) keeps its steps.
    if (levelData != _curLevelData) _history.Forget();
    _curLevelData = std::move(levelData);
    // Numbered as the level's row in the panel.
    LevelName->SetText(std::to_string(_curLevelIndex + 1) + "-" + _curLevelData->LevelName);
    ShowCells();
    ShowHistory();
    ShowEmptyTips();
    GetEngine().GetTrace().Emit("editor-level",
                                {{"index", _curLevelIndex}, {"title", LevelName->GetText()}});
    OnLevelChanged();
}

void UIEditorLevel::ShowCells() {
    // A position the level lacks (a level of another size) shows an empty cell.
    auto cellAt = [this](MapType map, int row, int col) {
        const CellRef cell = _curLevelData->GetFormationCell(map, row, col);
        return cell ? *cell : CellData{row, col, static_cast<int32_t>(BlockType::None)};
    };
    for (int row = 0; row < Grid; ++row) {
        for (int col = 0; col < Grid; ++col) {
            CreateBlock(MapType::Black, row, col, cellAt(MapType::Black, row, col));
            CreateBlock(MapType::White, row, col, cellAt(MapType::White, row, col));
        }
    }
}

void UIEditorLevel::CreateBlock(MapType mapType, int row, int col, const CellData& data) {
    const bool black = mapType == MapType::Black;
    std::vector<EditorBlock*>& cells = black ? _blackMap : _whiteMap;
    const auto index = static_cast<size_t>(row * Grid + col);
    // Cells are made once, in row-major order, and used again for every later level.
    if (index >= cells.size()) {
        Node& node = Managers::Instance()->AssetManager->Instantiate(
            AssetManager::EditorBlock, black ? *BlackContent : *WhiteContent);
        node.LocalScale = {1, 1, 1};
        auto* block = node.Get<EditorBlock>();
        if (!block) throw std::runtime_error(node.Name() + " has no EditorBlock");
        cells.push_back(block);
    }
    cells[index]->Init(this, mapType, static_cast<BlockType>(data.BlockId), row, col);
}

UIEditorLevel::Paint UIEditorLevel::PaintBlock(EditorBlock& block) {
    if (!_curLevelData) return Paint::Unchanged;
    const auto type = static_cast<BlockType>(_selectId);
    if (type == block.BlockType) return Paint::Unchanged;
    if ((type == BlockType::Start || type == BlockType::End) &&
        !CanSetBlockType(block.MapType, type))
        return Paint::Refused;
    const CellRef cell = _curLevelData->GetFormationCell(block.MapType, block.Row, block.Col);
    if (!cell) return Paint::Unchanged;
    // A changed own level is not passed until it is won again; one of the other lists counts as
    // passed.
    _curLevelData->Runnable = _levelType != LevelType::Self;
    block.UpdateBlock(type);
    // The level's own cell: the own-level list holds the change at once.
    cell->BlockId = _selectId;
    GetEngine().GetTrace().Emit("paint", {{"map", NameOf(block.MapType)},
                                          {"row", block.Row},
                                          {"col", block.Col},
                                          {"block", NameOf(type)}});
    _history.Changed(*_curLevelData);
    ShowHistory();
    OnLevelChanged();
    return Paint::Painted;
}

void UIEditorLevel::TellOnlyOne() {
    Managers& managers = *Managers::Instance();
    managers.UIManager->PopTips->ShowPop(managers.LanguageManager->GetText(L::Only_One_Type));
}

void UIEditorLevel::OnBlockClick(EditorBlock* block) {
    if (_curLevelData) _history.Open(*_curLevelData);
    if (block && PaintBlock(*block) == Paint::Refused) TellOnlyOne();
}

bool UIEditorLevel::CanSetBlockType(MapType mapType, BlockType blockType) const {
    if (blockType != BlockType::Start && blockType != BlockType::End) return true;
    if (!_curLevelData) return true;
    for (int row = 0; row < _curLevelData->Row; ++row)
        for (int col = 0; col < _curLevelData->Col; ++col) {
            const CellRef cell = _curLevelData->GetFormationCell(mapType, row, col);
            if (cell && cell->BlockId == static_cast<int32_t>(blockType)) return false;
        }
    return true;
}

void UIEditorLevel::ClearButtonClick() {
    if (!_curLevelData) return;
    Managers& managers = *Managers::Instance();
    const LanguageManager& texts = *managers.LanguageManager;
    // A creation that completes while the question is up puts another level on the grids; the
    // answer was about this one.
    managers.UIManager->CommonTips->Show(texts.GetText(L::Clear_Level_Ensure),
                                         texts.GetText(L::Cancel), texts.GetText(L::Ok), true,
                                         nullptr, [this, level = _curLevelData] {
                                             if (level == _curLevelData) ClearLevel();
                                         });
}

void UIEditorLevel::ClearLevel() {
    _history.Open(*_curLevelData);
    for (int row = 0; row < _curLevelData->Row; ++row)
        for (int col = 0; col < _curLevelData->Col; ++col) {
            _curLevelData->DeleteMapCell(MapType::Black, row, col);
            _curLevelData->DeleteMapCell(MapType::White, row, col);
        }
    for (size_t i = 0; i < _blackMap.size(); ++i) {
        _blackMap[i]->UpdateBlock(BlockType::None);
        _whiteMap[i]->UpdateBlock(BlockType::None);
    }
    OnLevelChanged();
    _history.Changed(*_curLevelData);
    ShowHistory();
}

void UIEditorLevel::StepHistory(bool (EditorHistory::*step)(LevelData&)) {
    if (!_curLevelData || !(_history.*step)(*_curLevelData)) return;
    PlayButtonSound();
    ShowCells();
    ShowHistory();
    OnLevelChanged();
}

void UIEditorLevel::ShowHistory() {
    for (const auto& [button, can] :
         {std::pair{UndoButton, _history.CanUndo()}, std::pair{RedoButton, _history.CanRedo()}}) {
        Node* icon = button->Owner().FindDescendant(button->Owner().Name() + "Icon");
        if (auto* image = icon ? icon->Get<Image>() : nullptr)
            image->Tint.a = can ? 1.0f : DimmedIcon;
    }
}

bool UIEditorLevel::Handles(PointerKind kind) const {
    return kind == PointerKind::DragBegin || kind == PointerKind::Drag ||
           kind == PointerKind::DragEnd;
}

// A drag that begins on a cell paints that cell too: the press became a drag, not a click.
void UIEditorLevel::OnPointer(const PointerEvent& event) {
    if (event.kind == PointerKind::DragEnd) return;  // its place came with the last movement
    if (event.kind == PointerKind::DragBegin) {
        _stroke.Begin();
        _strokeRefused = false;
        // The whole drag is one step, however many cells it paints.
        if (_curLevelData) _history.Open(*_curLevelData);
        _strokeAt = event.position - event.delta;
    }
    for (EditorBlock* block : _stroke.Pass(GetScene(), _strokeAt, event.position)) {
        // Every cell of a stroke past the map's one Start would tell it again.
        if (PaintBlock(*block) == Paint::Refused && !_strokeRefused) {
            _strokeRefused = true;
            TellOnlyOne();
        }
    }
    _strokeAt = event.position;
}

// Keys count only while nothing lies over the editor: no dialog, curtain or other screen.
void UIEditorLevel::OnKey(const std::string& key) {
    if (!_isShow || Covered()) return;
    if (key == "Escape") return IsLevelsShown() ? LevelsMaskClick() : BackButton->Click();
    if (IsLevelsShown()) return;
    for (const auto& [chord, button] : HistoryKeys)
        if (key == chord) return (this->*button)->Click();
    if (const int tool = ToolOfKey(key); tool >= 0)
        (this->*Tools[static_cast<size_t>(tool)].toggle)->SetIsOn(true);
}

bool UIEditorLevel::Covered() const {
    const Node* top = GetScene().HitTest({0, 0});
    return top && top != &Owner() && !Owner().IsAncestorOf(*top);
}

}  // namespace lockstep
