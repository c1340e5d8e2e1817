#include "platform/sdl/Window.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "EventInput.h"
#include "Renderer.h"
#include "RendererChoice.h"
#include "SceneStamp.h"
#include "WindowState.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TextInput.h"
#include "platform/sdl/Screenshot.h"

namespace lockstep {

namespace {
constexpr int MinWidth = 225;
constexpr int MinHeight = 400;
constexpr Uint32 FullscreenFlag = SDL_WINDOW_FULLSCREEN_DESKTOP;

SDL_Rect UsableBounds() {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {0, 0, 1280, 900};
    return usable;
}

// Nine tenths of the usable height, at the canvas's aspect; narrower screens limit the width.
SDL_Point DefaultSize(const SDL_Rect& usable) {
    constexpr double Aspect = Letterbox::CanvasWidth / Letterbox::CanvasHeight;
    int height = usable.h * 9 / 10;
    int width = static_cast<int>(std::lround(height * Aspect));
    if (width > usable.w) {
        width = usable.w * 9 / 10;
        height = static_cast<int>(std::lround(width / Aspect));
    }
    return {std::max(width, MinWidth), std::max(height, MinHeight)};
}

std::filesystem::path DataFolder(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    std::filesystem::path folder;
    if (char* pref = SDL_GetPrefPath("", "lockstep")) {
        folder = pref;
        SDL_free(pref);
    }
    return folder;
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}
}  // namespace

Window::Window(Engine& engine, WindowOptions options) : _engine(engine) {
    // The game stops on SIGINT and SIGTERM itself; SDL's handlers would turn them into a quit
    // event that arrives only while events are pumped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error("cannot open a window: " + SdlError());
    // With no display SDL falls back to drivers that show nothing; a window nobody can see is a
    // mistake unless someone asked for exactly that driver.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: no display (run with --headless)");
    }
    try {
        _stateFile = DataFolder(options.DataDir);
        if (!_stateFile.empty()) _stateFile /= WindowState::FileName;
        const auto saved =
            _stateFile.empty() ? std::nullopt : WindowState::Load(_stateFile, engine.Errors());
        const SDL_Rect usable = UsableBounds();
        SDL_Point size = DefaultSize(usable);
        if (saved) {
            // The display may have shrunk since; never open larger than it.
            size = {std::clamp(saved->Width, MinWidth, std::max(usable.w, MinWidth)),
                    std::clamp(saved->Height, MinHeight, std::max(usable.h, MinHeight))};
        }
        if (options.Size)
            size = {std::max(options.Size->first, MinWidth),
                    std::max(options.Size->second, MinHeight)};
        _windowedWidth = size.x;
        _windowedHeight = size.y;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (saved && saved->Fullscreen) flags |= FullscreenFlag;
        _window = SDL_CreateWindow("Lockstep", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.x, size.y, flags);
        if (!_window) throw std::runtime_error("cannot open a window: " + SdlError());
        SDL_SetWindowMinimumSize(_window, MinWidth, MinHeight);
        _renderer = CreateWindowRenderer(_window, engine.Errors());
        if (!_renderer) throw std::runtime_error("cannot draw in the window: " + SdlError());
        SDL_RendererInfo info{};
        _keepsPicture =
            SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        _draw = std::make_unique<Renderer>(_renderer, std::move(options.Assets), engine.Errors());
        _input = std::make_unique<EventInput>(engine.GetInput());
        // SDL starts text input with the video subsystem; only a focused text field wants it.
        SDL_StopTextInput();
    } catch (...) {
        Close();
        throw;
    }
}

Window::~Window() {
    Remember();
    Close();
}

void Window::Close() {
    _draw.reset();  // its textures belong to the renderer
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    _renderer = nullptr;
    _window = nullptr;
    // Only video: sound may still be playing through SDL's audio.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PointerMapping Window::Mapping() const {
    int pixelsW = 0, pixelsH = 0, pointsW = 0, pointsH = 0;
    SDL_GetRendererOutputSize(_renderer, &pixelsW, &pixelsH);
    SDL_GetWindowSize(_window, &pointsW, &pointsH);
    PointerMapping mapping;
    mapping.Box = Letterbox::Fit(pixelsW, pixelsH, _engine.GetScene());
    mapping.Output = {static_cast<float>(pixelsW), static_cast<float>(pixelsH)};
    if (pointsW > 0 && pointsH > 0)
        mapping.PixelsPerPoint = {mapping.Output.x / static_cast<float>(pointsW),
                                  mapping.Output.y / static_cast<float>(pointsH)};
    return mapping;
}

bool Window::Pump() {
    PointerMapping mapping = Mapping();
    _engine.GetScene().Output = mapping.Output;
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            _input->Cancel();
            open = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) FollowVisibility(event.window.event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            if (!IsFullscreen(_window))
                SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
            mapping = Mapping();
            _engine.GetScene().Output = mapping.Output;
        }
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            const SDL_Keycode sym = event.key.keysym.sym;
            const bool altEnter = sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT);
            if (sym == SDLK_F11 || altEnter) ToggleFullscreen();
            // The chord is the window's alone; Return by itself would confirm a dialog.
            if (altEnter) continue;
        }
        _input->Handle(event, mapping);
    }
    return open;
}

void Window::Present(const Scene& scene) {
    // Right after the frame that focused a field, before the loop sleeps in the event wait: that
    // wait already turns a key press into events, and a press turned while text input was still
    // off brings no text. Started only in the next Pump, the first letter typed into a dialog
    // that had just opened was lost.
    FollowTextFocus();
    if (!_visible) return;
    const uint64_t stamp = SceneStamp(scene);
    if (!_stale && stamp == _shownStamp) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    // SDL's software renderer draws into the window's surface, which keeps the last picture; a
    // GPU's back buffer holds nothing certain after a present, so it is drawn in full.
    if (_keepsPicture && !_stale)
        _draw->DrawChanged(scene, width, height);
    else
        _draw->Draw(scene, width, height);
    SDL_RenderPresent(_renderer);
    _shownStamp = stamp;
    _stale = false;
    ++_drawnFrames;
}

void Window::FollowVisibility(uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            _visible = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _visible = true;
            _stale = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _stale = true;
            break;
        default:
            break;
    }
}

bool Window::WaitForWork(double seconds) {
    if (seconds < 0) return SDL_WaitEvent(nullptr) == 1;
    // Rounded up: waking a little early would only find the delayed call not yet due.
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000))) == 1;
}

void Window::Wake() {
    // Pushing also wakes a wait blocked on the display's connection; the event itself means
    // nothing to Pump, which lets it pass.
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

bool Window::TakesText() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void Window::SaveScreenshot(const Scene& scene, const std::string& file) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    _draw->Draw(scene, width, height);
    Pixels pixels{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.Data.data(),
                             width * 4) != 0)
        throw std::runtime_error("cannot read the window's picture: " + SdlError());
    SavePng(pixels, file);
}

void Window::ToggleFullscreen() {
    const bool full = IsFullscreen(_window);
    if (!full) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
    if (SDL_SetWindowFullscreen(_window, full ? 0 : FullscreenFlag) != 0) {
        _engine.Errors().Report("cannot switch fullscreen: " + SdlError());
        return;
    }
    // Not every window manager gives the old size back (and a virtual display has none).
    if (full) SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
}

void Window::FollowTextFocus() {
    const TextInput* field = _engine.GetInput().Focused();
    if (field && !_typing) {
        // Lets an input method place its candidate list next to the field.
        const Rect rect = field->Owner().WorldRect();
        const PointerMapping mapping = Mapping();
        const Vec2 topLeft =
            mapping.ToPoints({rect.center.x - rect.size.x / 2, rect.center.y + rect.size.y / 2});
        const Vec2 bottomRight =
            mapping.ToPoints({rect.center.x + rect.size.x / 2, rect.center.y - rect.size.y / 2});
        SDL_Rect box{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                     static_cast<int>(bottomRight.x - topLeft.x),
                     static_cast<int>(bottomRight.y - topLeft.y)};
        SDL_SetTextInputRect(&box);
        SDL_StartTextInput();
    } else if (!field && _typing) {
        SDL_StopTextInput();
    }
    _typing = field != nullptr;
}

void Window::Remember() {
    if (_stateFile.empty() || !_window) return;
    WindowState{_windowedWidth, _windowedHeight, IsFullscreen(_window)}.Save(_stateFile,
                                                                             _engine.Errors());
}

}  // namespace lockstep
