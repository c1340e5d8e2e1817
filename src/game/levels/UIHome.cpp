#include "game/levels/UIHome.h"

#include <algorithm>
#include <stdexcept>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"

namespace lockstep {

namespace {
Managers& Registry() {
    return *Managers::Instance();
}
}  // namespace

void UIHome::OnCreate() {
    UIScreen::OnCreate();
    SettingButton = &PartOf<Button>("SettingButton");
    EditorLevelButton = &PartOf<Button>("EditorLevelButton");
    LevelScroll = &PartOf<RecyclingList>("LevelScroll");
    OfflineMark = &PartOf<Label>("OfflineMark");
    _settingListener = SettingButton->AddListener([this] { SettingClick(); });
    _editorListener = EditorLevelButton->AddListener([this] { EditorLevelClick(); });
    _keyListener =
        GetEngine().GetInput().AddKeyListener([this](const std::string& key) { OnKey(key); });
}

void UIHome::SetActive(bool active) {
    UIScreen::SetActive(active);
    _isShow = active;
    if (active) _shownFrame = GetEngine().GetClock().Frame();
}

void UIHome::Show() {
    SetActive(true);
    _highlight = -1;
    LevelScroll->Init([this](Node& row, int index) { OnLevelData(row, index); });
    const int count = static_cast<int>(Registry().PlayerData->LevelDatas.size());
    // Back from clearing the last level there is no newest level left to go on with: the
    // list starts again from the top, where a player picks a level to play over.
    const bool cleared = Registry().GameManager->GameState == GameState::GameWin;
    LevelScroll->Show(count, cleared ? 0 : NewestOpen());
}

void UIHome::OnFrame(float /*dt*/) {
    const bool offline = Registry().PlayerData->IsOffline;
    // Set while it shows, so a language picked meanwhile is the one it speaks.
    if (offline)
        OfflineMark->SetText(Registry().LanguageManager->GetText(LanguageManager::Offline_Mark));
    Node& mark = OfflineMark->Owner();
    if (mark.ActiveSelf() != offline) mark.SetActive(offline);
}

int UIHome::NewestOpen() const {
    const int count = static_cast<int>(Registry().PlayerData->LevelDatas.size());
    return std::min(Registry().PlayerData->UnlockLevelId, count) - 1;
}

bool UIHome::TakesKeys() const {
    // The key that brought the screen back (a dialog's Return) is not for the list as well.
    if (!ScreenGroup->BlocksPointers || _shownFrame >= GetEngine().GetClock().Frame()) return false;
    // Whatever stands over the list, settings, a dialog, the curtain or the editor, has the keys.
    const Node& list = LevelScroll->Owner();
    const Node* hit = GetScene().HitTest(list.WorldRect().center);
    return hit && (hit == &list || list.IsAncestorOf(*hit));
}

void UIHome::OnKey(const std::string& key) {
    if (!TakesKeys()) return;
    const int newest = NewestOpen();
    if (newest < 0) return;
    // Where each key puts the mark; the first Up or Down marks the row the list opened on.
    struct Jump {
        const char* key;
        int (*to)(int current, int last);
    };
    static constexpr Jump Jumps[] = {
        {"Up", [](int current, int last) { return current < 0 ? last : current - 1; }},
        {"Down", [](int current, int last) { return current < 0 ? last : current + 1; }},
        {"Home", [](int, int) { return 0; }},
        {"End", [](int, int last) { return last; }},
    };
    for (const Jump& jump : Jumps)
        if (key == jump.key)
            return MoveHighlight(std::clamp(jump.to(_highlight, newest), 0, newest));
    if (key == "Return") EnterHighlighted();
}

void UIHome::MoveHighlight(int index) {
    if (Node* row = LevelScroll->RowAt(_highlight)) row->Get<LevelItem>()->SetHighlighted(false);
    _highlight = index;
    // Rows that scroll into view learn the mark as they are bound.
    LevelScroll->ScrollTo(index);
    if (Node* row = LevelScroll->RowAt(index)) row->Get<LevelItem>()->SetHighlighted(true);
}

void UIHome::EnterHighlighted() {
    if (_highlight < 0) return;
    // The wheel may have carried the marked row out of view since.
    LevelScroll->ScrollTo(_highlight);
    if (Node* row = LevelScroll->RowAt(_highlight)) row->Get<LevelItem>()->EnterButton->Click();
}

void UIHome::OnLevelData(Node& row, int index) {
    LevelItem* item = row.Get<LevelItem>();
    if (!item) throw std::runtime_error(row.Name() + " has no LevelItem");
    item->Init(Registry().PlayerData->LevelDatas[index], index + 1);
    item->SetHighlighted(index == _highlight);
}

void UIHome::SettingClick() {
    PlayButtonSound();
    // Over the home screen, which stays shown beneath it.
    Registry().UIManager->Setting->SetActive(true);
}

void UIHome::EditorLevelClick() {
    PlayButtonSound();
    Registry().UIManager->Loading->Show(
        [this] {
            SetActive(false);
            Registry().UIManager->EditorLevel->Show();
        },
        0.4f);
}

}  // namespace lockstep
