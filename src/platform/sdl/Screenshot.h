// Pictures of the scene without any display: an SDL software renderer drawing into memory, for
// the script's screenshot command in headless runs and for tests.
#pragma once

#include <functional>
#include <string>

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Pixels.h"
#include "platform/sdl/SpriteAssets.h"

namespace lockstep {

class Scene;
class ErrorLog;

// The scene drawn at `width` x `height` pixels (the canvas's own size unless told otherwise).
// Sprites or fonts that cannot be had are reported to `errors` and left out.
Pixels DrawOffscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors,
                     int width = static_cast<int>(Letterbox::CanvasWidth),
                     int height = static_cast<int>(Letterbox::CanvasHeight));

// The scene drawn in full, then changed by `change` and redrawn only where the picture changed,
// as a window that keeps its picture draws: it must equal DrawOffscreen of the changed scene.
Pixels RedrawOffscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors,
                       const std::function<void()>& change, int width, int height);

// Throws std::runtime_error when the file cannot be written.
void SavePng(const Pixels& pixels, const std::string& file);

void SaveScreenshot(const Scene& scene, const SpriteAssets& assets, const std::string& file,
                    ErrorLog& errors, int width = static_cast<int>(Letterbox::CanvasWidth),
                    int height = static_cast<int>(Letterbox::CanvasHeight));

}  // namespace lockstep
