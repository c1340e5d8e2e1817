/*
 * Counts the active children, derives the grid's extent from that count, then writes each one's
 * local x and y, leaving z alone.
 */
#include "platform/widgets/GridLayout.h"

#include <algorithm>
#include <vector>

#include "platform/scene/Node.h"

namespace lockstep {

void GridLayout::Arrange() {
    std::vector<Node*> shown;
    for (const auto& child : Owner().Children())
        if (child->ActiveSelf()) shown.push_back(child.get());
    if (shown.empty()) return;

    const size_t columns = static_cast<size_t>(std::max(1, ColumnCount));
    // Rounds up so that a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const size_t rows = (shown.size() + columns - 1) / columns;
    const Vec2 pitch = CellSize + Spacing;
    // Each pitch carries a gap, so the one after the last column comes off: 3 columns of 75 spaced
    // by 5 make 3 * 80 - 5 = 235.
    const float width = static_cast<float>(columns) * pitch.x - Spacing.x;
    const float height = static_cast<float>(rows) * pitch.y - Spacing.y;
    // The centre of cell (0, 0), the top-left one; y grows upwards, so rows step down.
    const Vec2 first{(CellSize.x - width) / 2, (height - CellSize.y) / 2};
    for (size_t i = 0; i < shown.size(); ++i) {
        Vec3& position = shown[i]->LocalPosition;
        position.x = first.x + static_cast<float>(i % columns) * pitch.x;
        position.y = first.y - static_cast<float>(i / columns) * pitch.y;
    }
}

}  // namespace lockstep
