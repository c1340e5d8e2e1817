// One row of the home screen's list: a level's number and name, its lock, and the button that
// enters it. Rows are reused for other levels as the list scrolls, so Init sets up all of it.
#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class Button;
class Image;
class Label;

class LevelItem : public Component {
  public:
    Button* EnterButton = nullptr;  // its interactable flag carries the lock
    Image* LockImage = nullptr;
    Label* LevelIdText = nullptr;
    Label* EnterText = nullptr;
    int32_t LevelId = 0;  // counted from 1
    // The entry of the player's LevelDatas itself, so the game plays what the list shows.
    LevelRef LevelData;

    // Announced in the trace as {"ev":"row","list":"UIHome","index","text","open"}.
    void Init(LevelRef data, int levelId);
    void UpdateLockState();
    void EnterLevel();

    void OnCreate() override;

  private:
    static constexpr float LockedAlpha = 0.35f;
    Subscription _enterListener;
};

}  // namespace lockstep
