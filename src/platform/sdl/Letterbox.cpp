#include "platform/sdl/Letterbox.h"

#include <algorithm>

namespace lockstep {

Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    box._scale = std::min(w / CanvasWidth, h / CanvasHeight);
    box._origin = {(w - CanvasWidth * box._scale) / 2, (h - CanvasHeight * box._scale) / 2};
    return box;
}

}  // namespace lockstep
