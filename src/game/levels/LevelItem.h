// One row of the home screen's list: a level's number and name, its lock, and the button that
// enters it. Rows are reused for other levels as the list scrolls, so Init sets up all of it.
// A click on a locked row shakes it and says, in a toast, which level opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Listeners.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class Button;
class Image;
class Label;
class Node;
class Tween;

class LevelItem : public Component {
  public:
    Button* EnterButton = nullptr;  // its interactable flag carries the lock
    Image* LockImage = nullptr;
    Label* LevelIdText = nullptr;
    Label* EnterText = nullptr;
    // Everything the row shows, moved as one when it shakes; the list places the row itself.
    Node* Body = nullptr;
    // The keyboard's mark around the card.
    Node* Highlight = nullptr;
    // Three star images under the name, lit by the player's best result on the level.
    Node* Stars = nullptr;
    int32_t LevelId = 0;  // counted from 1
    // The entry of the player's LevelDatas itself, so the game plays what the list shows.
    LevelRef LevelData;

    // Announced in the trace as {"ev":"row","list":"UIHome","index","text","open","stars"}.
    void Init(LevelRef data, int levelId);
    void UpdateLockState();
    // The stars of the player's best result on the level: 0 before its first win or while it
    // is locked. Shown on the row.
    int ShowStars();
    void EnterLevel();
    void SetHighlighted(bool highlighted);
    // The answer to a click on the row while it is locked.
    void RefuseLocked();

    void OnCreate() override;

  private:
    static constexpr float LockedAlpha = 0.35f;
    float _nameY = 0;  // the name's height on an open row, from the layout
    void StopShaking();
    Subscription _enterListener;
    Subscription _refusedListener;
    Subscription _rowClickListener;
    std::shared_ptr<Tween> _shake;
};

}  // namespace lockstep
