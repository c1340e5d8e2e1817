#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace lockstep {

std::string SdlClipboard::GetText() const {
    // SDL hands out a copy that is ours to free, an empty one on failure.
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::string copy(text);
    SDL_free(text);
    return copy;
}

void SdlClipboard::SetText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace lockstep
