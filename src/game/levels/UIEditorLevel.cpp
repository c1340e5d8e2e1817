// The editor as a screen: its buttons, the level panel, creating, saving, leaving and test play.
// The grids and the tools are in UIEditorLevelPaint.cpp.
#include "game/levels/UIEditorLevel.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/EditorLevelData.h"
#include "game/levels/EditorLevelItem.h"
#include "game/levels/LevelStatus.h"
#include "game/levels/UIHome.h"
#include "game/ui/UICommonTextField.h"
#include "game/ui/UIGame.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPopTips.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "puzzle/LevelRecord.h"
#include "puzzle/ShareCode.h"

namespace lockstep {

namespace {
using L = LanguageManager;

Managers& Registry() {
    return *Managers::Instance();
}

PlayerData& Player() {
    return *Registry().PlayerData;
}

// By LevelType value.
constexpr std::array<std::vector<LevelRef> PlayerData::*, 3> Lists{
    &PlayerData::EditorLevelDatas, &PlayerData::LevelDatas, &PlayerData::CheckLevelDatas};

// Gives the player's own vector, not a copy, so later additions and removals show through the
// reference.
std::vector<LevelRef>& ListOf(UIEditorLevel::LevelType type) {
    return Player().*Lists.at(static_cast<size_t>(type));
}

const LanguageManager& Texts() {
    return *Registry().LanguageManager;
}

// What the player is told about a code that is no level, by fault.
constexpr std::pair<ShareCodeFault, int> CodeFaultTexts[] = {
    {ShareCodeFault::NotACode, L::Code_Not_A_Code},
    {ShareCodeFault::WrongVersion, L::Code_Wrong_Version},
    {ShareCodeFault::CutShort, L::Code_Damaged},
    {ShareCodeFault::TooLong, L::Code_Damaged},
    {ShareCodeFault::Damaged, L::Code_Damaged},
    {ShareCodeFault::Oversized, L::Code_Oversized},
    {ShareCodeFault::BadCell, L::Code_Damaged},
};

// Own levels are painted on full-size grids: a smaller shared level sits in their top left.
LevelRef AsOwnLevel(const LevelData& shared, const std::string& name) {
    // Starts from an empty full-size level and copies block ids only; whether the shared level was
    // ever passed is not carried over. A 5 x 5 level fills rows and columns 0 to 4 of both maps
    // and leaves the rest empty. The shared level must not be larger than the grids, as its
    // positions are used unchanged in the new one.
    const LevelRef level = EditorLevelData(name).LevelData;
    for (const MapType map : BothMaps)
        for (int row = 0; row < shared.Row; ++row)
            for (int col = 0; col < shared.Col; ++col)
                level->GetFormationCell(map, row, col)->BlockId =
                    shared.GetFormationCell(map, row, col)->BlockId;
    return level;
}
}  // namespace

void UIEditorLevel::OnCreate() {
    UIScreen::OnCreate();
    BackButton = &PartOf<Button>("BackButton");
    CreateButton = &PartOf<Button>("CreateButton");
    MenuButton = &PartOf<Button>("MenuButton");
    PlayButton = &PartOf<Button>("PlayButton");
    ClearButton = &PartOf<Button>("ClearButton");
    UndoButton = &PartOf<Button>("UndoButton");
    RedoButton = &PartOf<Button>("RedoButton");
    CopyCodeButton = &PartOf<Button>("CopyCodeButton");
    Levels = &Part("Levels");
    LevelsMask = &PartOf<Button>("LevelsMask");
    BlackContent = &Part("BlackContent");
    WhiteContent = &Part("WhiteContent");
    LevelScroll = &PartOf<RecyclingList>("LevelScroll");
    LevelName = &PartOf<Label>("LevelName");
    SolverLabel = &PartOf<Label>("SolverLabel");
    _emptyTips = &Part("EmptyTips");
    _emptyLevelsTips = &Part("EmptyLevelsTips");
    // A new button needs only a row here; each method listed takes no argument and returns
    // nothing.
    const std::pair<Button*, void (UIEditorLevel::*)()> buttons[] = {
        {BackButton, &UIEditorLevel::ExitGame},
        {CreateButton, &UIEditorLevel::CreateLevel},
        {MenuButton, &UIEditorLevel::MenuButtonClick},
        {PlayButton, &UIEditorLevel::PlayButtonClick},
        {ClearButton, &UIEditorLevel::ClearButtonClick},
        {UndoButton, &UIEditorLevel::UndoButtonClick},
        {RedoButton, &UIEditorLevel::RedoButtonClick},
        {CopyCodeButton, &UIEditorLevel::CopyCodeButtonClick},
        {LevelsMask, &UIEditorLevel::LevelsMaskClick},
        // The mask around the panel closes it; the panel's own close button says so.
        {&PartOf<Button>("LevelsCloseButton"), &UIEditorLevel::LevelsMaskClick},
    };
    // The method pointer is copied into each listener, because the table is a local that is gone
    // once OnCreate returns.
    for (const auto& [button, click] : buttons)
        _listeners.push_back(button->AddListener([this, click = click] { (this->*click)(); }));
    WireTools();
    _listeners.push_back(
        GetEngine().GetInput().AddKeyListener([this](const std::string& key) { OnKey(key); }));
    _levelType = LevelType::Self;
}

void UIEditorLevel::OnStart() {
    // Both point the way to the create button.
    PartOf<Label>("EmptyTipsText").SetText(Texts().GetText(L::Create_Map_First));
    PartOf<Label>("EmptyLevelsText").SetText(Texts().GetText(L::Create_Map_First));
    PartOf<Label>("CopyCodeText").SetText(Texts().GetText(L::Copy_Code));
    ShowToolCaptions();
    ShowEmptyTips();
    ShowHistory();
}

void UIEditorLevel::SetActive(bool active) {
    UIScreen::SetActive(active);
    // Kept in step here, so every show and hide that goes through SetActive updates it, those
    // under the curtain included.
    _isShow = active;
}

void UIEditorLevel::Show() {
    const auto& levels = Player().EditorLevelDatas;
    // The empty list has to be split off first: the clamp below would otherwise get an upper bound
    // of -1, under its lower one. With 3 levels and an index of 5 it gives 2, the last level.
    if (levels.empty()) {
        LevelName->SetText("");
    } else {
        // Never beyond the list, whatever left the index there.
        _curLevelIndex = std::clamp(_curLevelIndex, 0, static_cast<int32_t>(levels.size()) - 1);
        CreateMap(levels[static_cast<size_t>(_curLevelIndex)]);
    }
    SetActive(true);
}

void UIEditorLevel::ShowEmptyTips() {
    // Goes by the level on the grids, not by the length of a list.
    _emptyTips->SetActive(!_curLevelData);
}

void UIEditorLevel::MenuButtonClick() {
    _levelType = LevelType::Self;
    OpLevelScroll();
}

void UIEditorLevel::OpLevelScroll() {
    // Set _levelType before calling this. The pointer is to the player's own list, and both
    // OnLevelData and IsCurrent read through it afterwards, so the rows and the mark of the
    // current level follow the list chosen here.
    _levelDatas = &ListOf(_levelType);
    Levels->SetActive(true);
    const int count = static_cast<int>(_levelDatas->size());
    _emptyLevelsTips->SetActive(count == 0);
    // The callback that fills a row is handed over before Show asks for rows. It gets the index in
    // the list, which is not the position of the reused row on the screen.
    LevelScroll->Init([this](Node& row, int index) { OnLevelData(row, index); });
    LevelScroll->Show(count);
    // A long list opens where the level on the grids is.
    if (_curLevelData) LevelScroll->ScrollTo(_curLevelIndex);
}

void UIEditorLevel::OnLevelData(Node& row, int index) {
    auto* item = row.Get<EditorLevelItem>();
    if (!item) throw std::runtime_error(row.Name() + " has no EditorLevelItem");
    const LevelData& level = *(*_levelDatas)[static_cast<size_t>(index)];
    item->Init(level.NameIn(Texts().IsChinese()), index, this);
    // Only the player's own levels get a status. The empty string for the other lists also hides
    // the rename, duplicate and delete buttons, so these actions are offered on own levels alone.
    item->ShowStatus(_levelType == LevelType::Self
                         ? StatusText(level, Player().SentLevelDatas, Player().IsSendWaiting(level))
                         : std::string());
}

bool UIEditorLevel::IsLevelsShown() const {
    return Levels->ActiveSelf();
}

bool UIEditorLevel::IsCurrent(int index) const {
    // An equal index is not enough, since the panel may show another list than the one the level
    // came from; the entry must be the very same object. The size is tested before the entry is
    // read, and _levelDatas before that, as it is set only when the panel opens.
    return _curLevelData && index == _curLevelIndex && _levelDatas &&
           static_cast<size_t>(index) < _levelDatas->size() &&
           (*_levelDatas)[static_cast<size_t>(index)] == _curLevelData;
}

void UIEditorLevel::LevelsMaskClick() {
    Levels->SetActive(false);
}

void UIEditorLevel::OnEditorLevelItemClick(int index) {
    Levels->SetActive(false);
    _curLevelIndex = index;
    const auto& levels = ListOf(_levelType);
    if (index < 0 || static_cast<size_t>(index) >= levels.size()) return;
    const LevelRef& level = levels[static_cast<size_t>(index)];
    CreateMap(level);
    // The row has room for a short reason only; the level opened says all of it.
    if (_levelType == LevelType::Self &&
        StatusOf(*level, Player().SentLevelDatas) == LevelStatus::Rejected)
        Registry().UIManager->PopTips->ShowPop(StatusText(*level, Player().SentLevelDatas));
}

void UIEditorLevel::CreateLevel() {
    // The dialog is shared through the UIManager, so its limit, rule and paste offer are set at
    // each opening. Nothing is created here: accepting a name spawns CreateLevelNamed, which goes
    // on by itself.
    UICommonTextField& dialog = *Registry().UIManager->CommonTextField;
    // A name is at most this long: the field stops taking characters there, as players expect.
    dialog.InputField->CharacterLimit = MaxLevelNameLength;
    dialog.Show(Texts().GetText(L::Named_Tips), Texts().GetText(L::Input_Tips),
                Texts().GetText(L::Ok),
                [this](const std::string& name) { GetEngine().Spawn(CreateLevelNamed(name)); });
    dialog.AcceptOnly(IsValidLevelName, Texts().GetText(L::Level_Name_Rule));
    dialog.OfferPaste(Texts().GetText(L::Paste_Code),
                      [this](const std::string& name) { return PasteCode(name); });
}

bool UIEditorLevel::PasteCode(const std::string& name) {
    // The answer tells whether the clipboard held a level: true means its creation was started,
    // not that it has succeeded, since CreateLevelNamed reports a failure later by itself.
    const ShareCodeResult read = DecodeShareCode(GetEngine().GetClipboard().GetText());
    if (!read.Level) {
        const auto* row =
            std::ranges::find(CodeFaultTexts, read.Fault, &std::pair<ShareCodeFault, int>::first);
        // The row is used without a test for the end of the table, so each fault a failed decoding
        // can report needs an entry in CodeFaultTexts. Add one there along with any new fault.
        Registry().UIManager->PopTips->ShowPop(Texts().GetText(row->second));
        return false;
    }
    std::string named = name;
    // A name already typed wins over the default. Otherwise the placeholder becomes the count of
    // own levels plus one, so with 4 levels the pasted one is number 5.
    if (named.empty()) {
        named = Texts().GetText(L::Shared_Level_Name);
        if (const auto at = named.find("{}"); at != std::string::npos)
            named.replace(at, 2, std::to_string(Player().EditorLevelDatas.size() + 1));
    }
    GetEngine().Spawn(CreateLevelNamed(named, AsOwnLevel(*read.Level, named)));
    return true;
}

void UIEditorLevel::CopyCodeButtonClick() {
    PlayButtonSound();
    // Any level on the grids can be copied, whichever list it was opened from and whether or not
    // it was passed.
    if (!_curLevelData) {
        Registry().UIManager->PopTips->ShowPop(Texts().GetText(L::Create_Map_First));
        return;
    }
    const std::string code = EncodeShareCode(*_curLevelData);
    GetEngine().GetClipboard().SetText(code);
    GetEngine().GetTrace().Emit("code", {{"text", code}});
    Registry().UIManager->PopTips->ShowPop(Texts().GetText(L::Code_Copied));
}

// A creation the store refuses (a full disk, a server that is down) is logged and told: nothing
// is added, and the grids and the rest of the editor stay as they were.
Task<void> UIEditorLevel::CreateLevelNamed(std::string name, LevelRef level) {
    // Without a level given, an empty one is made. Name and level are taken by value because the
    // coroutine may still be waiting when its caller's locals are gone.
    if (!level) level = EditorLevelData(name).LevelData;
    // The outcome is a value to test, so a refusal is handled right here. The index and the grids
    // are touched only after it, which is what leaves the editor unchanged on failure.
    const Outcome<> created = co_await Attempt(Player().CreateLevelData(level));
    if (!created) {
        GetEngine().Errors().Report("the level \"" + name +
                                    "\" could not be created: " + MessageOf(created.Error()));
        Registry().UIManager->PopTips->ShowPop(Texts().GetText(L::Create_Failed));
        co_return;
    }
    // Appended just now, whatever else was created meanwhile.
    _curLevelIndex = static_cast<int32_t>(Player().EditorLevelDatas.size()) - 1;
    CreateMap(level);
}

void UIEditorLevel::SaveEditorLevelDatas() {
    Player().UpdateLevelData();
}

void UIEditorLevel::ExitGame() {
    // Saving is asked for at the press, before the curtain starts, and the same holds for a test
    // play.
    SaveEditorLevelDatas();
    PlayButtonSound();
    Registry().UIManager->Loading->Show(
        [this] {
            // The screens change places in this callback rather than at the press, so the editor
            // stays up until Loading runs it.
            Managers& m = Registry();
            m.UIManager->Home->Show();
            SetActive(false);
            m.GameManager->SetGameState(GameState::Ready);
        },
        0.4f);
}

void UIEditorLevel::PlayButtonClick() {
    PlayButtonSound();
    if (!_curLevelData) {
        Registry().UIManager->PopTips->ShowPop(Texts().GetText(L::Create_Map_First));
        return;
    }
    // True ends the press here, before anything is saved or the curtain is shown.
    if (RefuseUnstartable()) return;
    SaveEditorLevelDatas();
    // Taken now: a creation that completes under the curtain loads another level onto the grids,
    // and the player pressed Play on this one.
    Registry().UIManager->Loading->Show(
        [this, level = _curLevelData, id = _curLevelIndex + 1] {
            // The id counts from 1, so the level at index 0 starts as level 1.
            Managers& m = Registry();
            m.GameManager->SetGameModel(GameModel::Test);
            // The editor is hidden only after a successful start; if the level does not start, the
            // player is still in the editor and the game screen is not shown.
            if (!m.GameManager->StartLevel(level, id)) return;
            SetActive(false);
            m.UIManager->Game->SetActive(true);
        },
        0.4f);
}

}  // namespace lockstep
