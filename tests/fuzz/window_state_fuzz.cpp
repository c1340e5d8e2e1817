// window.json in the data folder: a file that cannot be used is reported and ignored; a state
// that is read comes back the same after it is saved.
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/sdl/WindowState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lockstep;
    const auto file = fuzz::WriteInput(WindowState::FileName, fuzz::Text(data, size));
    fuzz::QuietLog log;
    const auto state = WindowState::Load(file, log.Errors);
    if (!state) return 0;
    state->Save(file, log.Errors);
    const auto again = WindowState::Load(file, log.Errors);
    if (!again || again->Width != state->Width || again->Height != state->Height ||
        again->Fullscreen != state->Fullscreen || !log.Errors.Messages().empty())
        abort();
    return 0;
}
