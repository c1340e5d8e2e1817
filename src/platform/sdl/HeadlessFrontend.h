// A headless run: no window and no sound. Frames take fixed steps of game time, one after the
// other; screenshots are drawn in memory.
#pragma once

#include <atomic>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Frontend.h"
#include "platform/sdl/SpriteAssets.h"

namespace lockstep {

class Engine;

class HeadlessFrontend : public Frontend {
  public:
    // `stop` ends a wait for the backend early (a signal asked the run to end).
    HeadlessFrontend(Engine& engine, SpriteAssets sprites, const std::atomic<bool>& stop)
        : _engine(engine), _sprites(std::move(sprites)), _stop(stop) {}

    bool RunFrame() override;
    // Real time for a game nobody drives: about sixty frames a second.
    void Rest() override;
    void SaveScreenshot(const std::string& file) override;
    AudioOutput& Speakers() override { return _silence; }

  private:
    Engine& _engine;
    SpriteAssets _sprites;
    const std::atomic<bool>& _stop;
    SilentAudio _silence;
    bool _first = true;
};

}  // namespace lockstep
