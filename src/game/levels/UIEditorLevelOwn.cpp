// The editor's actions on the player's own levels from the level panel: rename, duplicate and
// delete. Each works on the level the row showed when it was pressed, whatever the list has
// become by the time the store answers.
#include <algorithm>

#include "game/core/AudioManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/EditorBlock.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UICommonTextField.h"
#include "game/ui/UICommonTips.h"
#include "game/ui/UIPopTips.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "puzzle/LevelRecord.h"

namespace lockstep {

namespace {
using L = LanguageManager;

Managers& Registry() {
    return *Managers::Instance();
}

std::vector<LevelRef>& OwnLevels() {
    return Registry().PlayerData->EditorLevelDatas;
}

std::string Text(int id) {
    return Registry().LanguageManager->GetText(id);
}

// The own level of the row, none for a row of another list or one past the end.
LevelRef OwnLevelAt(UIEditorLevel::LevelType type, int index) {
    if (type != UIEditorLevel::LevelType::Self || index < 0 ||
        static_cast<size_t>(index) >= OwnLevels().size())
        return nullptr;
    return OwnLevels()[static_cast<size_t>(index)];
}

// A refusal of the store costs the player nothing but the change: it is logged and told.
template <class T>
bool Told(Engine& engine, const Outcome<T>& done, const std::string& what) {
    if (done) return false;
    engine.Errors().Report(what + ": " + MessageOf(done.Error()));
    Registry().UIManager->PopTips->ShowPop(Text(L::Level_Change_Failed));
    return true;
}
}  // namespace

void UIEditorLevel::RenameLevel(int index) {
    const LevelRef level = OwnLevelAt(_levelType, index);
    if (!level) return;
    PlayButtonSound();
    UICommonTextField& dialog = *Registry().UIManager->CommonTextField;
    dialog.InputField->CharacterLimit = MaxLevelNameLength;
    dialog.Show(Text(L::Named_Tips), Text(L::Input_Tips), Text(L::Rename_Level),
                [this, level](const std::string& name) {
                    if (name == level->LevelName) return;
                    GetEngine().Spawn(RenameLevelNamed(level, name));
                });
    // A name kept from before the rule may fail it; the dialog then asks for one that passes.
    dialog.AcceptOnly(IsValidLevelName, Text(L::Level_Name_Rule));
    dialog.InputField->SetText(level->LevelName);
}

void UIEditorLevel::DuplicateLevel(int index) {
    const LevelRef level = OwnLevelAt(_levelType, index);
    if (!level) return;
    PlayButtonSound();
    GetEngine().Spawn(DuplicateLevelOf(level));
}

void UIEditorLevel::DeleteLevel(int index) {
    const LevelRef level = OwnLevelAt(_levelType, index);
    if (!level) return;
    PlayButtonSound();
    std::string question = Text(L::Delete_Level_Ensure);
    if (const auto at = question.find("{}"); at != std::string::npos)
        question.replace(at, 2, level->LevelName);
    Registry().UIManager->CommonTips->Show(
        question, Text(L::Cancel), Text(L::Ok), true, nullptr,
        [this, level] { GetEngine().Spawn(DeleteLevelOf(level)); });
}

Task<void> UIEditorLevel::RenameLevelNamed(LevelRef level, std::string name) {
    const Outcome<> renamed = co_await Attempt(Registry().PlayerData->RenameLevelData(level, name));
    if (Told(GetEngine(), renamed, "the level \"" + level->LevelName + "\" could not be renamed"))
        co_return;
    if (level == _curLevelData) CreateMap(level);
    ShowOwnLevelsChanged();
}

Task<void> UIEditorLevel::DuplicateLevelOf(LevelRef level) {
    const Outcome<LevelRef> copy =
        co_await Attempt(Registry().PlayerData->DuplicateLevelData(level));
    if (Told(GetEngine(), copy, "the level \"" + level->LevelName + "\" could not be duplicated"))
        co_return;
    ShowOwnLevelsChanged();
}

Task<void> UIEditorLevel::DeleteLevelOf(LevelRef level) {
    const Outcome<> deleted = co_await Attempt(Registry().PlayerData->DeleteLevelData(level));
    Told(GetEngine(), deleted, "the level \"" + level->LevelName + "\" could not be deleted");
    const auto& levels = OwnLevels();
    // The level on the grids went: the one now at its row takes its place, if any is left.
    if (level == _curLevelData && std::ranges::find(levels, level) == levels.end()) {
        if (levels.empty()) {
            ShowNoLevel();
        } else {
            _curLevelIndex = std::clamp(_curLevelIndex, 0, static_cast<int32_t>(levels.size()) - 1);
            CreateMap(levels[static_cast<size_t>(_curLevelIndex)]);
        }
    }
    ShowOwnLevelsChanged();
}

void UIEditorLevel::ShowOwnLevelsChanged() {
    const auto& levels = OwnLevels();
    // Rows below a deleted one move up, and the title numbers the level as its row.
    if (const auto at = std::ranges::find(levels, _curLevelData); at != levels.end()) {
        const auto index = static_cast<int32_t>(at - levels.begin());
        if (index != _curLevelIndex) {
            _curLevelIndex = index;
            CreateMap(_curLevelData);
        }
    }
    if (IsLevelsShown()) OpLevelScroll();
}

void UIEditorLevel::ShowNoLevel() {
    _curLevelData = nullptr;
    _curLevelIndex = 0;
    _history.Forget();
    LevelName->SetText("");
    SolverLabel->SetText("");
    for (auto* cells : {&_blackMap, &_whiteMap})
        for (EditorBlock* block : *cells) block->UpdateBlock(BlockType::None);
    ShowHistory();
    ShowEmptyTips();
}

}  // namespace lockstep
