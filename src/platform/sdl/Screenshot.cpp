#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "Renderer.h"

namespace lockstep {

Pixels DrawOffscreen(const Scene& scene, const SpriteAssets& assets, ErrorLog& errors, int width,
                     int height) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!target) throw std::runtime_error("cannot make a picture to draw on: " + SdlError());
    // Needs no video subsystem, so it works with no display at all.
    RendererPtr software(SDL_CreateSoftwareRenderer(target.get()));
    if (!software) throw std::runtime_error("cannot make a software renderer: " + SdlError());
    {
        Renderer renderer(software.get(), assets, errors);
        renderer.Draw(scene, width, height);
        SDL_RenderFlush(software.get());
    }
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const auto* rows = static_cast<const uint8_t*>(target->pixels);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels.Data[static_cast<size_t>(y) * width * 4], rows + y * target->pitch,
                    static_cast<size_t>(width) * 4);
    return pixels;
}

void SavePng(const Pixels& pixels, const std::string& file) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.Data.data()), pixels.Width, pixels.Height, 32, pixels.Width * 4,
        SDL_PIXELFORMAT_RGBA32));
    if (!surface) throw std::runtime_error("cannot prepare " + file + ": " + SdlError());
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file + ": " + SdlError());
}

void SaveScreenshot(const Scene& scene, const SpriteAssets& assets, const std::string& file,
                    ErrorLog& errors) {
    SavePng(DrawOffscreen(scene, assets, errors), file);
}

}  // namespace lockstep
