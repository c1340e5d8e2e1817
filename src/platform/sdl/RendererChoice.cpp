#include "platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/base/ErrorLog.h"

namespace lockstep {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// What OpenGL says draws for it, when the renderer is an OpenGL one and its context is current.
std::string GlRendererName() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(GlRenderer);
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view rendererName) {
    static constexpr std::array<std::string_view, 5> Names = {"llvmpipe", "softpipe", "swrast",
                                                              "software", "swiftshader"};
    const std::string lower = Lower(rendererName);
    return std::any_of(Names.begin(), Names.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, ErrorLog& errors) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    std::string drawnBy;
    if (renderer) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) drawnBy = info.name;
        if (const std::string gl = GlRendererName(); !gl.empty()) drawnBy += " (" + gl + ")";
        if (!IsSoftwareRasteriser(drawnBy)) {
            errors.Note("drawing with the accelerated renderer " + drawnBy);
            return renderer;
        }
        SDL_DestroyRenderer(renderer);
    }
    // Without this the window surface itself would be an OpenGL texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        errors.Note(drawnBy.empty() ? "drawing in software: no accelerated renderer"
                                    : "drawing in software instead of " + drawnBy);
    return renderer;
}

}  // namespace lockstep
