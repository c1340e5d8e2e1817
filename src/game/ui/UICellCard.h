// A small card between the two boards that introduces a kind of cell (a wall, a gap, a road with
// an arrow) the first time a level shows one the player has not met. The kinds met are kept on
// the device, so each is introduced once. It never holds up play: it catches no pointer, and the
// next move both plays and dismisses it.
#pragma once

#include "platform/scene/Component.h"
#include "puzzle/LevelData.h"

namespace lockstep {

class UICellCard : public Component {
  public:
    // A level is noticed on the frame after its build, as the boards are laid out.
    void OnFrame(float dt) override;
    // Shows the first kind of the level not met yet, and stores it as met.
    void Introduce(const LevelData& level);
    void Dismiss();
    bool IsShown() const;

    void OnCreate() override;

  private:
    Node* _panel = nullptr;
    // The level last looked at while the game screen is shown; a restart keeps it.
    LevelRef _seen;
};

}  // namespace lockstep
