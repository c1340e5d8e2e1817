// A headless run: no window and no sound. Frames take fixed steps of game time, one after the
// other; screenshots are drawn in memory.
#pragma once

#include <atomic>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Frontend.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SpriteAssets.h"

namespace lockstep {

class Engine;

class HeadlessFrontend : public Frontend {
  public:
    // `stop` ends a wait for the backend early (a signal asked the run to end).
    HeadlessFrontend(Engine& engine, SpriteAssets sprites, const std::atomic<bool>& stop)
        : _engine(engine), _sprites(std::move(sprites)), _stop(stop) {
        SetOutput(static_cast<int>(Letterbox::CanvasWidth),
                  static_cast<int>(Letterbox::CanvasHeight));
    }

    bool RunFrame() override;
    // Real time for a game nobody drives: about sixty frames a second.
    void Rest() override;
    void SaveScreenshot(const std::string& file) override;
    AudioOutput& Speakers() override { return _silence; }
    // The pixel size of the screen it stands for, which picks the layout's arrangement; the
    // portrait canvas's own size unless told.
    void SetOutput(int width, int height);

  private:
    Engine& _engine;
    SpriteAssets _sprites;
    const std::atomic<bool>& _stop;
    SilentAudio _silence;
    bool _first = true;
    int _width;
    int _height;
};

}  // namespace lockstep
