// An opacity factor and pointer-hit flag over a whole subtree: the layer of a screen.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace lockstep {

class ScreenGroup : public Component {
  public:
    float Alpha = 1;
    // Whether anything in the subtree is hit by pointers.
    bool BlocksPointers = true;
    // Whether buttons and other controls in the subtree react; separate from BlocksPointers.
    bool Interactable = true;

    // Whether every screen group on the node and its ancestors lets controls react.
    static bool AllowsInteraction(const Node& node) {
        for (const Node* n = &node; n; n = n->Parent())
            for (const auto& c : n->Components())
                if (auto* g = dynamic_cast<const ScreenGroup*>(c.get()); g && !g->Interactable)
                    return false;
        return true;
    }
};

}  // namespace lockstep
