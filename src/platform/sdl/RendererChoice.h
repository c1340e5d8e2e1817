// Which SDL renderer draws the window. A GPU keeps SDL's accelerated renderer; when "accelerated"
// means a software rasteriser behind OpenGL (a machine or virtual display without a GPU), SDL's
// own software renderer drawing straight into the window surface costs a fraction of the CPU and
// memory, so that one is used instead.
#pragma once

#include <string_view>

struct SDL_Window;
struct SDL_Renderer;

namespace lockstep {

class ErrorLog;

// True for the names software rasterisers give themselves (llvmpipe, softpipe, swrast, ...).
bool IsSoftwareRasteriser(std::string_view rendererName);

// The window's renderer, noted once in the error log; nullptr when none can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, ErrorLog& errors);

}  // namespace lockstep
