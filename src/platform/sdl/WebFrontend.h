// The page: the canvas as the window, the speakers, and frames the browser calls in.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Frontend.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/WebLoop.h"
#include "platform/sdl/Window.h"

namespace lockstep {

class WebFrontend : public Frontend {
  public:
    // `afterFrame` runs after every frame of the engine, before it is drawn. Throws
    // std::runtime_error without a canvas.
    WebFrontend(Engine& engine, WindowOptions window,
                std::map<std::string, std::filesystem::path> sounds,
                std::function<void()> afterFrame);

    // Starts the frames; they go on for as long as the page is open.
    void Start() { _loop.Start(); }

    // The browser runs the frames; nobody else may.
    bool RunFrame() override { return true; }
    void Rest() override {}
    void SaveScreenshot(const std::string& file) override;
    AudioOutput& Speakers() override { return _speakers; }
    Clipboard* SystemClipboard() override { return &_clipboard; }

  private:
    Engine& _engine;
    Window _window;
    MixerAudio _speakers;
    SdlClipboard _clipboard;
    WebLoop _loop;
};

}  // namespace lockstep
