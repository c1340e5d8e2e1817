/*
 * Runs the loop's frame and then settles the speakers, whose answer limits how long the next
 * frame's idle wait may last.
 */
#include "platform/sdl/WindowFrontend.h"

#include "platform/engine/Engine.h"

namespace lockstep {

WindowFrontend::WindowFrontend(Engine& engine, WindowOptions window,
                               std::map<std::string, std::filesystem::path> sounds,
                               WindowLoop::Pace pace)
    : _engine(engine),
      _window(engine, std::move(window)),
      _speakers(std::move(sounds), engine.Errors()),
      _loop(engine, _window, pace) {}

bool WindowFrontend::RunFrame() {
    const bool open = _loop.RunFrame(_speakersWakeIn);
    // Reached even when the loop reports the window closed; a negative answer sets no limit.
    _speakersWakeIn = _speakers.Settle(_window.Visible());
    return open;
}

void WindowFrontend::SaveScreenshot(const std::string& file) {
    _window.SaveScreenshot(_engine.GetScene(), file);
}

}  // namespace lockstep
