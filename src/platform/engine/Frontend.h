// Where a run is shown, heard and paced. The program picks one at its start: a real window with
// speakers, or for headless runs a window and an audio output that do nothing, whose frames come
// as fast as the game's work allows. Nothing past that choice asks which one it has.
#pragma once

#include <string>

namespace lockstep {

class AudioOutput;
class Clipboard;

class Frontend {
  public:
    virtual ~Frontend() = default;
    // One frame; false once the run is to end (the window was closed).
    virtual bool RunFrame() = 0;
    // Between frames when no script drives the game.
    virtual void Rest() = 0;
    // The current frame as a PNG file; throws std::runtime_error when it cannot be written.
    virtual void SaveScreenshot(const std::string& file) = 0;
    virtual AudioOutput& Speakers() = 0;
    // The system's clipboard; none where there is no system to share one with.
    virtual Clipboard* SystemClipboard() { return nullptr; }
};

}  // namespace lockstep
