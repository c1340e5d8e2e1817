// The fit of the canvas (portrait unless told otherwise) into an output of any pixel size: one
// uniform scale, centred, with bars along the two sides the canvas does not reach.
#pragma once

#include "platform/scene/Math.h"

namespace lockstep {

class Scene;

class Letterbox {
  public:
    static constexpr float CanvasWidth = 750;
    static constexpr float CanvasHeight = 1334;

    // The largest fit of a canvas of `canvas` units into `width` x `height` pixels.
    static Letterbox Fit(int width, int height, Vec2 canvas = {CanvasWidth, CanvasHeight});
    // The fit of the scene's canvas, its root's size, which turns with the output.
    static Letterbox Fit(int width, int height, const Scene& scene);

    // Pixels per canvas unit.
    float Scale() const { return _scale; }
    // The canvas's top-left corner in pixels (y down).
    Vec2 Origin() const { return _origin; }
    // The canvas's size in canvas units.
    Vec2 Canvas() const { return _canvas; }

    Vec2 ToPixels(Vec2 canvas) const {
        return {_origin.x + (canvas.x + _canvas.x / 2) * _scale,
                _origin.y + (_canvas.y / 2 - canvas.y) * _scale};
    }
    Vec2 ToCanvas(Vec2 pixel) const {
        return {(pixel.x - _origin.x) / _scale - _canvas.x / 2,
                _canvas.y / 2 - (pixel.y - _origin.y) / _scale};
    }

  private:
    float _scale = 1;
    Vec2 _origin;
    Vec2 _canvas{CanvasWidth, CanvasHeight};
};

}  // namespace lockstep
