#include "platform/sdl/KeyName.h"

#include <SDL.h>

namespace lockstep {

// Both lookups read SDL's fixed tables, so they need no SDL_Init and work headless.
std::string PressedKeyName(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return {};
    return SDL_GetKeyName(key);
}

}  // namespace lockstep
