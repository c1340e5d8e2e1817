// The game's window: a resizable, high-DPI portrait window that shows the letterboxed canvas,
// turns mouse, touch, keys and typed text into engine input, toggles fullscreen on F11 and
// Alt+Enter, and remembers its size and fullscreen flag between runs.
#pragma once

#include <cstdint>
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
    // Draws the scene and shows it; waits for the display's refresh where it can. Skipped when
    // the picture would be the one already shown, or nobody can see the window. Text input is
    // on from here while a field holds the focus.
    void Present(const Scene& scene);
    // The next Present draws even an unchanged picture.
    void Invalidate() { _stale = true; }
    // Frames actually drawn and shown since the window opened.
    int64_t DrawnFrames() const { return _drawnFrames; }
    // False while the window is hidden or minimised.
    bool Visible() const { return _visible; }
    // Sleeps until an event arrives or `seconds` pass; negative: nothing is due, so only an
    // event ends the sleep. True when an event arrived.
    bool WaitForWork(double seconds);
    // Ends the event wait at once, from any thread: what asks the loop to stop or to look at
    // something new calls it, since nothing else would wake a loop with nothing due.
    static void Wake();
    // Whether key presses arrive as typed text now (SDL's text input is on).
    bool TakesText() const;
    // The current frame at the window's drawable size. Throws std::runtime_error on failure.
    void SaveScreenshot(const Scene& scene, const std::string& file);

  private:
    void Close();
    PointerMapping Mapping() const;
    void ToggleFullscreen();
    void FollowTextFocus();
    void Remember();
    void FollowVisibility(uint8_t windowEvent);

    Engine& _engine;
    std::filesystem::path _stateFile;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<Renderer> _draw;
    std::unique_ptr<EventInput> _input;
    int _windowedWidth = 0;  // the size to restore after fullscreen, and to remember
    int _windowedHeight = 0;
    bool _keepsPicture = false;  // the target holds the shown frame until drawn over
    bool _typing = false;
    bool _visible = true;
    // The shown picture no longer stands (resized, uncovered): the next frame draws anew.
    bool _stale = true;
    uint64_t _shownStamp = 0;
    int64_t _drawnFrames = 0;
};

}  // namespace lockstep
