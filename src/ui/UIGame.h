// The game screen: the level label above the two boards.
#pragma once

#include "platform/Component.h"

namespace lockstep {

class Node;
class Label;
class ScreenGroup;

class UIGame : public Component {
  public:
    ::lockstep::ScreenGroup* ScreenGroup = nullptr;
    Label* CurLevelText = nullptr;
    // The board containers: grids that place the cells in attach order.
    Node* BlackMap = nullptr;
    Node* WhiteMap = nullptr;

    // Shown: opaque and catching pointers; hidden: invisible and letting them through.
    void SetActive(bool active);

    void OnCreate() override;
};

}  // namespace lockstep
