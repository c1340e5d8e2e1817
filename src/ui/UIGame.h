// The game screen: the level label above the two boards.
#pragma once

#include "ui/UIScreen.h"

namespace lockstep {

class Label;

class UIGame : public UIScreen {
  public:
    Label* CurLevelText = nullptr;
    // The board containers: grids that place the cells in attach order.
    Node* BlackMap = nullptr;
    Node* WhiteMap = nullptr;

    void OnCreate() override;
};

}  // namespace lockstep
