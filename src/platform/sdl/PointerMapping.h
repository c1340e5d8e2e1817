// From where the platform reports a pointer to canvas units: window points (mouse), which differ
// from drawable pixels on high-DPI screens, and fractions of the window (touch).
#pragma once

#include "platform/sdl/Letterbox.h"

namespace lockstep {

struct PointerMapping {
    Letterbox Box;
    Vec2 PixelsPerPoint{1, 1};
    Vec2 Output;  // the drawable size in pixels

    Vec2 FromPoints(float x, float y) const {
        return Box.ToCanvas({x * PixelsPerPoint.x, y * PixelsPerPoint.y});
    }
    Vec2 FromFractions(float x, float y) const {
        return Box.ToCanvas({x * Output.x, y * Output.y});
    }
    // Back to window points, for placing the platform's text-input box.
    Vec2 ToPoints(Vec2 canvas) const {
        const Vec2 pixel = Box.ToPixels(canvas);
        return {pixel.x / PixelsPerPoint.x, pixel.y / PixelsPerPoint.y};
    }
};

}  // namespace lockstep
