#include "platform/sdl/Letterbox.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace lockstep {

Letterbox Letterbox::Fit(int width, int height, Vec2 canvas) {
    Letterbox box;
    box._canvas = canvas;
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    box._scale = std::min(w / canvas.x, h / canvas.y);
    box._origin = {(w - canvas.x * box._scale) / 2, (h - canvas.y * box._scale) / 2};
    return box;
}

Letterbox Letterbox::Fit(int width, int height, const Scene& scene) {
    const Vec2 canvas = scene.Root().Size;
    // A scene not built from a layout has no canvas of its own.
    if (canvas.x <= 0 || canvas.y <= 0) return Fit(width, height);
    return Fit(width, height, canvas);
}

}  // namespace lockstep
