#include "game/levels/UIHome.h"

#include <stdexcept>

#include "game/core/AudioManager.h"
#include "game/core/Managers.h"
#include "game/core/PlayerData.h"
#include "game/core/UIManager.h"
#include "game/levels/LevelItem.h"
#include "game/levels/UIEditorLevel.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"
#include "platform/widgets/Button.h"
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
    _settingListener = SettingButton->AddListener([this] { SettingClick(); });
    _editorListener = EditorLevelButton->AddListener([this] { EditorLevelClick(); });
}

void UIHome::SetActive(bool active) {
    UIScreen::SetActive(active);
    _isShow = active;
}

void UIHome::Show() {
    SetActive(true);
    LevelScroll->Init([this](Node& row, int index) { OnLevelData(row, index); });
    LevelScroll->Show(static_cast<int>(Registry().PlayerData->LevelDatas.size()));
}

void UIHome::OnLevelData(Node& row, int index) {
    LevelItem* item = row.Get<LevelItem>();
    if (!item) throw std::runtime_error(row.Name() + " has no LevelItem");
    item->Init(Registry().PlayerData->LevelDatas[index], index + 1);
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
