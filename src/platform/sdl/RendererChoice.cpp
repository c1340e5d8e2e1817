#include "platform/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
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

// Linux shows a GPU a process may draw with as a render node (or, under WSL and NVIDIA's own
// driver, a device of theirs); with none, "accelerated" can only mean a software rasteriser, and
// asking OpenGL would load it: tens of megabytes that stay.
bool NoGpuToDrawWith() {
#ifdef __linux__
    std::error_code error;
    for (const char* device : {"/dev/dxg", "/dev/nvidiactl"})
        if (std::filesystem::exists(device, error)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return false;
    return true;
#else
    return false;
#endif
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
    // Otherwise SDL's software renderer would draw into an OpenGL texture standing in for the
    // window surface, back on the rasteriser it is meant to avoid. Only the window surface reads
    // it: accelerated renderers are unaffected. SDL reads it once, so it is set before anything.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = nullptr;
    if (!NoGpuToDrawWith()) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    std::string drawnBy;
    if (renderer) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name) drawnBy = info.name;
        // SDL's own, because the player asked for it through SDL_RENDER_DRIVER.
        if (info.flags & SDL_RENDERER_SOFTWARE) {
            errors.Note("drawing in software");
            return renderer;
        }
        if (const std::string gl = GlRendererName(); !gl.empty()) drawnBy += " (" + gl + ")";
        if (!IsSoftwareRasteriser(drawnBy)) {
            errors.Note("drawing with the accelerated renderer " + drawnBy);
            return renderer;
        }
        SDL_DestroyRenderer(renderer);
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
        errors.Note(drawnBy.empty() ? "drawing in software: no GPU to draw with"
                                    : "drawing in software instead of " + drawnBy);
    return renderer;
}

}  // namespace lockstep
