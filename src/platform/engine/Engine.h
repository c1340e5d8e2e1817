// The runtime of one game: clock, scheduler, tweens, tasks, input, trace, error log and scene,
// and the frame that runs them in a fixed order:
//   1. input becomes scene notices;  2. components' per-frame step;  3. tweens advance
//   (their completion callbacks run here);  4. delayed calls that are due, then calls deferred
//   to this frame;  5. finished asynchronous work resumes its waiting coroutines;
//   6. layout (drawing is the platform's, after Frame returns).
#pragma once

#include "platform/base/AppInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/ErrorLog.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Task.h"
#include "platform/base/Trace.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Clipboard.h"
#include "platform/scene/Input.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenManager.h"

namespace lockstep {

struct DeviceServices;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& GetClock() { return _clock; }
    AppInfo& App() { return _app; }
    // Set by the program before the scene starts; tests without storage leave it unset.
    DeviceServices* Device = nullptr;
    Trace& GetTrace() { return _trace; }
    ErrorLog& Errors() { return _errors; }
    Scheduler& GetScheduler() { return _scheduler; }
    TweenManager& Tweens() { return _tweens; }
    TaskQueue& Tasks() { return _tasks; }
    Input& GetInput() { return _input; }
    Scene& GetScene() { return _scene; }
    // What the game plays goes through here: traced, then to the device (silent until one is set).
    TracedAudio& Audio() { return _audio; }
    // The system's clipboard once the program sets one; until then, and after, one in memory.
    Clipboard& GetClipboard() { return *_clipboard; }
    void SetClipboard(Clipboard* clipboard) {
        _clipboard = clipboard ? clipboard : &_memoryClipboard;
    }

    // Runs one frame that starts `delta` seconds after the previous one (the first is at 0).
    // An exception escaping a callback goes to the error log; the frame goes on.
    void Frame(double delta);

    // Starts a task nobody waits for; an exception escaping it goes to the error log.
    void Spawn(Task<void> task) { _tasks.Spawn(std::move(task)); }

    // Something animates or is queued for the next frame, so that frame has work to do.
    bool Busy() const;
    // Busy with decorative tweens alone: the next frame may come later than the display could.
    bool OnlyDecorating() const;
    // For components that animate without tweens (a gliding list): keeps the next frame coming.
    void StayAwake() { _awakeFrame = _clock.Frame(); }
    // Seconds until the next delayed call is due; negative when none waits.
    double NextDueIn() const { return _scheduler.NextDueIn(); }

  private:
    // Busy with anything but tweens.
    bool Pending() const;

    AppInfo _app;
    Clock _clock;
    Trace _trace{_clock};
    ErrorLog _errors{_trace};
    Scheduler _scheduler{_clock, _errors};
    TweenManager _tweens{_clock, _errors};
    TaskQueue _tasks{_errors};
    int64_t _awakeFrame = -1;
    TracedAudio _audio{_trace};
    MemoryClipboard _memoryClipboard;
    Clipboard* _clipboard = &_memoryClipboard;
    // Made before the scene, which it only stores a reference to.
    Input _input{_scene};
    // Destroyed before the services above, so OnDestroy may still use them.
    Scene _scene{*this, _errors};
};

}  // namespace lockstep
