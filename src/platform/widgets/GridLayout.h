// Places the shown children of its node on a grid in attach order: left to right, then top to
// bottom (row 0 at the top), centred on the node.
#pragma once

#include "platform/scene/Component.h"

namespace lockstep {

class GridLayout : public Component {
  public:
    Vec2 CellSize{75, 75};
    Vec2 Spacing;
    int ColumnCount = 1;

    // Sets the children's local positions now.
    void Arrange();
    void OnLayout() override { Arrange(); }
};

}  // namespace lockstep
