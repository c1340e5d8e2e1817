// The fit of the portrait canvas into an output of any pixel size: one uniform scale, centred,
// with bars along the two sides the canvas does not reach.
#pragma once

#include "platform/scene/Math.h"

namespace lockstep {

class Letterbox {
  public:
    static constexpr float CanvasWidth = 750;
    static constexpr float CanvasHeight = 1334;

    // The largest fit of the canvas into `width` x `height` pixels.
    static Letterbox Fit(int width, int height);

    // Pixels per canvas unit.
    float Scale() const { return _scale; }
    // The canvas's top-left corner in pixels (y down).
    Vec2 Origin() const { return _origin; }

    Vec2 ToPixels(Vec2 canvas) const {
        return {_origin.x + (canvas.x + CanvasWidth / 2) * _scale,
                _origin.y + (CanvasHeight / 2 - canvas.y) * _scale};
    }
    Vec2 ToCanvas(Vec2 pixel) const {
        return {(pixel.x - _origin.x) / _scale - CanvasWidth / 2,
                CanvasHeight / 2 - (pixel.y - _origin.y) / _scale};
    }

  private:
    float _scale = 1;
    Vec2 _origin;
};

}  // namespace lockstep
