#include "platform/sdl/HeadlessFrontend.h"

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/sdl/Screenshot.h"

namespace lockstep {

bool HeadlessFrontend::RunFrame() {
    // Headless frames take no time, so a frame waits for the answers in flight: a script sees
    // every backend call complete on the next frame, as on the embedded store, however slow the
    // network. Requests time out, so the wait ends.
    while (_engine.Tasks().Outside() > 0 && !_engine.Tasks().HasPosted() && !_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    _engine.Frame(_first ? 0.0 : Clock::FixedStep);
    _first = false;
    return true;
}

void HeadlessFrontend::SetOutput(int width, int height) {
    _width = width;
    _height = height;
    _engine.GetScene().Output = {static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessFrontend::Rest() {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

void HeadlessFrontend::SaveScreenshot(const std::string& file) {
    lockstep::SaveScreenshot(_engine.GetScene(), _sprites, file, _engine.Errors(), _width, _height);
}

}  // namespace lockstep
