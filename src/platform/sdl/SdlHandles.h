// Owning handles for SDL objects, so every early return and exception frees what was made.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace lockstep {

template <auto Release>
struct SdlDeleter {
    template <class T>
    void operator()(T* object) const {
        Release(object);
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_DestroyTexture>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_DestroyRenderer>>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_DestroyWindow>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;

// SDL's message for the last failure, for error reports.
inline std::string SdlError() {
    return SDL_GetError();
}

}  // namespace lockstep
