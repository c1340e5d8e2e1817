// A drag over the editor's grids used as a brush: the cells the pointer passes over, in the order
// it passes them, each once as long as the pointer stays on it.
#pragma once

#include <vector>

#include "platform/scene/Math.h"

namespace lockstep {

class EditorBlock;
class Scene;

class EditorStroke {
  public:
    // Samples a few units apart: however fast the drag, no cell it crosses is skipped.
    static constexpr float Step = 4;

    // A new stroke: the cell the last one ended on counts as newly entered again.
    void Begin();
    // The cells newly entered along the straight way from `from` to `to`, `from` included;
    // only cells a pointer could hit there count.
    std::vector<EditorBlock*> Pass(const Scene& scene, Vec2 from, Vec2 to);

  private:
    EditorBlock* _last = nullptr;
};

}  // namespace lockstep
