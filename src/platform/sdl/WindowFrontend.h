// A windowed run: the window, its real-time frames and the speakers.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Frontend.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLoop.h"

namespace lockstep {

class WindowFrontend : public Frontend {
  public:
    // Throws std::runtime_error when no window can be opened.
    WindowFrontend(Engine& engine, WindowOptions window,
                   std::map<std::string, std::filesystem::path> sounds, WindowLoop::Pace pace);

    bool RunFrame() override;
    // The window paces its own frames.
    void Rest() override {}
    void SaveScreenshot(const std::string& file) override;
    AudioOutput& Speakers() override { return _speakers; }
    Clipboard* SystemClipboard() override { return &_clipboard; }

  private:
    Engine& _engine;
    Window _window;
    MixerAudio _speakers;
    SdlClipboard _clipboard;
    WindowLoop _loop;
    double _speakersWakeIn = -1;  // when the speakers last asked to be settled again
};

}  // namespace lockstep
