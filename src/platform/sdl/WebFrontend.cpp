/*
 * Joins the window, speakers and page loop around one engine. The loop is the last member because
 * it refers to the window and its callback uses the speakers, so both must exist before it and
 * outlive it.
 */
#include "platform/sdl/WebFrontend.h"

#include "platform/engine/Engine.h"

namespace lockstep {

WebFrontend::WebFrontend(Engine& engine, WindowOptions window,
                         std::map<std::string, std::filesystem::path> sounds,
                         std::function<void()> afterFrame)
    : _engine(engine),
      _window(engine, std::move(window)),
      _speakers(std::move(sounds), engine.Errors()),
      _loop(engine, _window, [this, afterFrame = std::move(afterFrame)] {
          _speakers.Settle(_window.Visible());
          if (afterFrame) afterFrame();
      }) {}

void WebFrontend::SaveScreenshot(const std::string& file) {
    _window.SaveScreenshot(_engine.GetScene(), file);
}

}  // namespace lockstep
