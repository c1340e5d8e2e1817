// The registry of screens.
#pragma once

#include "platform/Component.h"

namespace lockstep {

class UIGame;

class UIManager : public Component {
  public:
    UIGame* Game = nullptr;
};

}  // namespace lockstep
