// The home screen: one row a published level, numbered from 1 in catalogue order, open or locked
// by the player's progress, with the settings and level editor buttons above the list. The list
// opens on the newest open level. On the keyboard, Up and Down mark an open row, Home and End
// jump to the first and the newest, Return enters the marked one.
#pragma once

#include <cstdint>
#include <string>

#include "game/ui/UIScreen.h"
#include "platform/scene/Listeners.h"

namespace lockstep {

class Button;
class Label;
class RecyclingList;

class UIHome : public UIScreen {
  public:
    Button* SettingButton = nullptr;
    Button* EditorLevelButton = nullptr;
    RecyclingList* LevelScroll = nullptr;
    // Small in a corner while the game plays without the server.
    Label* OfflineMark = nullptr;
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
    void OnKey(const std::string& key);
    // The row the keyboard has marked, from 0; -1 while none.
    int Highlighted() const { return _highlight; }

    void OnCreate() override;
    // The offline mark follows the player's connection while the screen is up.
    void OnFrame(float dt) override;

  private:
    // The unlock level's row: the open rows are 0 to this; -1 without levels.
    int NewestOpen() const;
    bool TakesKeys() const;
    void MoveHighlight(int index);
    void EnterHighlighted();

    Subscription _settingListener;
    Subscription _editorListener;
    Subscription _keyListener;
    int _highlight = -1;
    int64_t _shownFrame = -1;
};

}  // namespace lockstep
