/*
 * Hit-tests points along a pointer's way and returns the cells entered; the cell under the last
 * sample is kept, so successive Pass calls continue one stroke until Begin.
 */
#include "game/levels/EditorStroke.h"

#include <algorithm>
#include <cmath>

#include "game/levels/EditorBlock.h"
#include "platform/scene/Scene.h"

namespace lockstep {

void EditorStroke::Begin() {
    _last = nullptr;
}

std::vector<EditorBlock*> EditorStroke::Pass(const Scene& scene, Vec2 from, Vec2 to) {
    std::vector<EditorBlock*> entered;
    const Vec2 way = to - from;
    // A way of 10 units gives ceil(10 / 4) = 3 steps and 4 samples. At least 1 step keeps the
    // division below valid when the pointer has not moved.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(way.x, way.y) / Step)));
    for (int i = 0; i <= steps; ++i) {
        const Vec2 at = from + way * (static_cast<float>(i) / static_cast<float>(steps));
        const Node* hit = scene.HitTest(at);
        EditorBlock* block = hit ? hit->GetInParents<EditorBlock>() : nullptr;
        // Between cells, or over anything else, the brush lifts: the next cell counts anew.
        if (block != _last && block) entered.push_back(block);
        _last = block;
    }
    return entered;
}

}  // namespace lockstep
