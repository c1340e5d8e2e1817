// An opacity factor and pointer-hit flag over a whole subtree: the layer of a screen.
#pragma once

#include "platform/Component.h"

namespace lockstep {

class ScreenGroup : public Component {
public:
    float Alpha = 1;
    // Whether anything in the subtree is hit by pointers.
    bool BlocksPointers = true;
    // Whether buttons and other controls in the subtree react; separate from BlocksPointers.
    bool Interactable = true;
};

}  // namespace lockstep
