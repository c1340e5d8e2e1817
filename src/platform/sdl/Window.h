// The game's window: a resizable, high-DPI portrait window that shows the letterboxed canvas,
// turns mouse, touch, keys and typed text into engine input, toggles fullscreen on F11 and
// Alt+Enter, and remembers its size and fullscreen flag between runs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/PointerMapping.h"
#include "platform/sdl/SpriteAssets.h"

struct SDL_Window;
struct SDL_Renderer;

namespace lockstep {

class Engine;
class Scene;
class Renderer;
class EventInput;

struct WindowOptions {
    SpriteAssets Assets;
    // Where window.json lives; empty: the per-user data folder.
    std::filesystem::path DataDir;
    // Width and height in screen points to open at, over the remembered size (a test's).
    std::optional<std::pair<int, int>> Size = std::nullopt;
};

class Window {
  public:
    // Throws std::runtime_error when no window can be opened (no display, for one).
    Window(Engine& engine, WindowOptions options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Turns the events that have arrived into engine input; false once the window was closed.
    bool Pump();
    // Draws the scene and shows it; waits for the display's refresh where it can.
    void Present(const Scene& scene);
    // Sleeps until an event arrives or `seconds` pass, but no longer than MaxWait so that a stop
    // request from outside is seen; negative: nothing is due. True when an event arrived.
    bool WaitForWork(double seconds);
    static constexpr double MaxWait = 1.0;
    // The current frame at the window's drawable size. Throws std::runtime_error on failure.
    void SaveScreenshot(const Scene& scene, const std::string& file);

  private:
    void Close();
    PointerMapping Mapping() const;
    void ToggleFullscreen();
    void FollowTextFocus();
    void Remember();

    Engine& _engine;
    std::filesystem::path _stateFile;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Renderer> _draw;
    std::unique_ptr<EventInput> _input;
    int _windowedWidth = 0;  // the size to restore after fullscreen, and to remember
    int _windowedHeight = 0;
    bool _typing = false;
};

}  // namespace lockstep
