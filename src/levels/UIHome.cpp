/*
 * Shows the list of levels and leads on to the settings and the level editor. OnCreate finds the
 * controls and subscribes to the buttons, and OnDestroy takes the subscriptions back. Show hands
 * LevelScroll a callback and a count, and OnLevelData fills a row from PlayerData::LevelDatas.
 */
#include "levels/UIHome.h"

#include <stdexcept>

#include "core/AudioManager.h"
#include "core/Managers.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"
#include "levels/LevelItem.h"
#include "levels/UIEditorLevel.h"
#include "platform/Button.h"
#include "platform/RecyclingList.h"
#include "ui/UILoading.h"
#include "ui/UISetting.h"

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
    _settingListener = SettingButton->AddListener([this] { SettingClick(); });
    _editorListener = EditorLevelButton->AddListener([this] { EditorLevelClick(); });
}

void UIHome::OnDestroy() {
    SettingButton->RemoveListener(_settingListener);
    EditorLevelButton->RemoveListener(_editorListener);
}

void UIHome::SetActive(bool active) {
    UIScreen::SetActive(active);
    _isShow = active;
}

void UIHome::Show() {
    SetActive(true);
    LevelScroll->Init([this](Node& row, int index) { OnLevelData(row, index); });
    // The count is taken here, so a change in the number of levels needs another Show.
    LevelScroll->Show(static_cast<int>(PlayerData::LevelDatas.size()));
}

void UIHome::OnLevelData(Node& row, int index) {
    LevelItem* item = row.Get<LevelItem>();
    if (!item) throw std::runtime_error(row.Name() + " has no LevelItem");
    // The index counts from 0 and must be below LevelDatas.size(); the item is given a number from
    // 1, so index 0 becomes 1.
    item->Init(PlayerData::LevelDatas[index], index + 1);
}

void UIHome::SettingClick() {
    PlayButtonSound();
    // Over the home screen, which stays shown beneath it.
    Registry().UIManager->Setting->SetActive(true);
}

void UIHome::EditorLevelClick() {
    PlayButtonSound();
    // The switch is passed as a callback, so home is not deactivated until the loading screen runs
    // it.
    Registry().UIManager->Loading->Show(
        [this] {
            SetActive(false);
            Registry().UIManager->EditorLevel->Show();
        },
        0.4f);
}

}  // namespace lockstep
