// The home screen: one row a published level, numbered from 1 in catalogue order, open or locked
// by the player's progress, with the settings and level editor buttons above the list.
#pragma once

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class RecyclingList;

class UIHome : public UIScreen {
  public:
    Button* SettingButton = nullptr;
    Button* EditorLevelButton = nullptr;
    RecyclingList* LevelScroll = nullptr;
    bool _isShow = false;

    // Rebuilds every row from the levels and the unlock level as they are now, so a level
    // unlocked during the play just left shows open.
    void Show();
    void Hide() { SetActive(false); }
    void SetActive(bool active) override;

    // The list's item operation: binds a row object to the level at `index` (from 0).
    void OnLevelData(Node& row, int index);
    void SettingClick();
    void EditorLevelClick();

    void OnCreate() override;

  private:
    Subscription _settingListener;
    Subscription _editorListener;
};

}  // namespace lockstep
