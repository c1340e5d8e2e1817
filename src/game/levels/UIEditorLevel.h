// The level editor: the player's own levels. A level is created under a name, opened from the
// level panel, painted on two 7 x 7 grids with nine tools under the one-Start-one-End rule,
// cleared, and test-played on the game screen. The levels are painted in place in the player's
// EditorLevelDatas and reach the server when the editor is left and before every test play. Keys 0
// to 8 pick the tools; a drag paints every cell it passes over. Paints and clears can be taken
// back and done again (Ctrl+Z, Ctrl+Y or Shift+Ctrl+Z, and two buttons).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/EditorHistory.h"
#include "game/levels/EditorStroke.h"
#include "game/ui/UIScreen.h"
#include "platform/base/Task.h"
#include "platform/scene/Listeners.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class Button;
class EditorBlock;
class Label;
class RecyclingList;
class Toggle;

class UIEditorLevel : public UIScreen {
  public:
    // The list the level panel shows and a chosen row is loaded from.
    enum class LevelType : int32_t { Self = 0, Server = 1, Check = 2 };

    Button* BackButton = nullptr;
    Button* CreateButton = nullptr;
    Button* MenuButton = nullptr;
    Button* PlayButton = nullptr;
    Button* ClearButton = nullptr;
    Button* UndoButton = nullptr;
    Button* RedoButton = nullptr;
    Button* CopyCodeButton = nullptr;
    Node* Levels = nullptr;  // the level panel, shown and hidden as a whole
    Button* LevelsMask = nullptr;
    Toggle* DeleteToggle = nullptr;
    Toggle* WallToggle = nullptr;
    Toggle* RoadToggle = nullptr;
    Toggle* StartToggle = nullptr;
    Toggle* EndToggle = nullptr;
    Toggle* LeftToggle = nullptr;
    Toggle* RightToggle = nullptr;
    Toggle* UpToggle = nullptr;
    Toggle* DownToggle = nullptr;
    Node* BlackContent = nullptr;
    Node* WhiteContent = nullptr;
    RecyclingList* LevelScroll = nullptr;
    int32_t _selectId = 0;       // the tool, a BlockType value
    int32_t _curLevelIndex = 0;  // in the list the level came from, from 0
    Label* LevelName = nullptr;
    LevelRef _curLevelData;  // the level on the grids; none until one is loaded
    std::vector<EditorBlock*> _blackMap;
    std::vector<EditorBlock*> _whiteMap;
    LevelType _levelType = LevelType::Self;
    bool _isShow = false;
    std::vector<LevelRef>* _levelDatas = nullptr;  // the list the panel shows
    Label* SolverLabel = nullptr;                  // under the grids: the par, or why there is none

    // Reloads the level at _curLevelIndex of the own levels, then shows the screen.
    void Show();
    void Hide() { SetActive(false); }
    void SetActive(bool active) override;

    // The level panel.
    void MenuButtonClick();
    void OpLevelScroll();
    void OnLevelData(Node& row, int index);
    void LevelsMaskClick();
    void OnEditorLevelItemClick(int index);
    bool IsLevelsShown() const;
    // Whether the panel's row `index` shows the level on the grids.
    bool IsCurrent(int index) const;
    // The actions on the own level of the panel's row `index`: a new name from the name dialog,
    // a copy under the next free "NAME 2" name, and a removal the player confirms first. Each
    // is stored before the panel shows it; a refusal of the store is told in a toast.
    void RenameLevel(int index);
    void DuplicateLevel(int index);
    void DeleteLevel(int index);

    // Asks for a name; the level is created once the server has stored it.
    void CreateLevel();
    // Started: every own level is written back; nothing waits for it.
    void SaveEditorLevelDatas();
    void ExitGame();
    void PlayButtonClick();
    // The level shown as a share code on the clipboard, announced as {"ev":"code","text"}.
    void CopyCodeButtonClick();
    // A new own level from the code on the clipboard, named `name` or, empty, a default; false
    // (and a toast that says why) for a clipboard that holds no level.
    bool PasteCode(const std::string& name);

    // The grids. Announced in the trace as {"ev":"editor-level","index","title"}.
    void CreateMap(LevelRef levelData);
    void CreateBlock(MapType mapType, int row, int col, const CellData& data);
    void DeleteToggleChange(bool value) { ToolChange(value, BlockType::None); }
    void WallToggleChange(bool value) { ToolChange(value, BlockType::Wall); }
    void RoadToggleChange(bool value) { ToolChange(value, BlockType::Road); }
    void StartToggleChange(bool value) { ToolChange(value, BlockType::Start); }
    void EndToggleChange(bool value) { ToolChange(value, BlockType::End); }
    void LeftToggleChange(bool value) { ToolChange(value, BlockType::LeftRoad); }
    void RightToggleChange(bool value) { ToolChange(value, BlockType::RightRoad); }
    void UpToggleChange(bool value) { ToolChange(value, BlockType::UpRoad); }
    void DownToggleChange(bool value) { ToolChange(value, BlockType::DownRoad); }
    // Paints the tool into the cell; an accepted paint is announced as
    // {"ev":"paint","map","row","col","block"}.
    void OnBlockClick(EditorBlock* block);
    // At most one Start and one End on each map.
    bool CanSetBlockType(MapType mapType, BlockType blockType) const;
    // Asks first; the clear is one step that undo takes back.
    void ClearButtonClick();
    // Solves the level on the grids and says so under them, announced as
    // {"ev":"solvable","par","reason"}. Whatever changes the level shown calls it.
    void OnLevelChanged();
    // The last paint stroke or clear of the level on the grids, taken back or done again.
    void UndoButtonClick() { StepHistory(&EditorHistory::Undo); }
    void RedoButtonClick() { StepHistory(&EditorHistory::Redo); }

    void OnCreate() override;
    void OnStart() override;
    bool Handles(PointerKind kind) const override;
    void OnPointer(const PointerEvent& event) override;

  private:
    enum class Paint { Unchanged, Refused, Painted };
    Paint PaintBlock(EditorBlock& block);
    void ClearLevel();
    void ShowCells();
    void StepHistory(bool (EditorHistory::*step)(LevelData&));
    void ShowHistory();
    void ToolChange(bool value, BlockType type);
    void TellOnlyOne();
    void OnKey(const std::string& key);
    bool Covered() const;
    void WireTools();
    void ShowToolCaptions();
    void ShowEmptyTips();
    // A blank level unless `level` is given.
    Task<void> CreateLevelNamed(std::string name, LevelRef level = nullptr);
    // A map without a Start leaves the game no piece to place: told, and Play goes no further.
    bool RefuseUnstartable();
    Task<void> RenameLevelNamed(LevelRef level, std::string name);
    Task<void> DuplicateLevelOf(LevelRef level);
    Task<void> DeleteLevelOf(LevelRef level);
    // After a change of the own levels: the title, the grids and an open panel follow it.
    void ShowOwnLevelsChanged();
    // No level on the grids: the last own level went.
    void ShowNoLevel();

    Node* _emptyTips = nullptr;        // over the grids while there is no level
    Node* _emptyLevelsTips = nullptr;  // in the panel while it has no rows
    EditorStroke _stroke;
    EditorHistory _history;       // of _curLevelData
    Vec2 _strokeAt;               // where the drag was at its last notice
    bool _strokeRefused = false;  // a stroke tells a refused paint once
    // The buttons', the tools' and the keys'.
    std::vector<Subscription> _listeners;
};

}  // namespace lockstep
