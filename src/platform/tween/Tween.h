// A tween: started on a target (it reads its start value then), updated with t from 0 to 1,
// complete at the end, or killed without completing. Sequences and loops are built by
// composition; easing remaps t.
#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace lockstep {

enum class LoopType {
    Restart,  // each round runs from the start value again
    Yoyo,     // rounds alternate forwards and backwards
};

// How a tween advances: by the frame's scaled time, or in fixed unscaled steps.
enum class UpdateKind { Normal, FixedUnscaled };

class Tween : public std::enable_shared_from_this<Tween> {
  public:
    explicit Tween(double duration) : _duration(duration) {}
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Rounds in all; -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUpdate(UpdateKind kind);
    // It only adorns a screen at rest (a swinging arrow, a pulse): a window may show it at a lower
    // frame rate.
    Tween& SetDecorative();
    // Runs once, when the tween completes (never for a killed tween).
    Tween& OnComplete(std::function<void()> callback);

    double Duration() const { return _duration; }
    UpdateKind Update() const { return _update; }
    bool Decorative() const { return _decorative; }
    bool IsComplete() const { return _complete; }
    bool IsKilled() const { return _killed; }
    bool IsPlaying() const { return !_complete && !_killed; }
    // Stops where it is; the completion callback does not run.
    void Kill() { _killed = true; }

    // Advances by `dt` seconds; returns the time left over once complete (0 while running).
    double Advance(double dt);

  protected:
    // Reads the start value from the target; called when the tween first advances.
    virtual void Begin() {}
    // Sets the target to the value at eased progress t.
    virtual void Apply(double t) = 0;
    void SetDuration(double duration) { _duration = duration; }

  private:
    double _duration;
    double _elapsed = 0;
    Ease _ease = DefaultEase;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    UpdateKind _update = UpdateKind::Normal;
    bool _decorative = false;
    bool _begun = false;
    bool _complete = false;
    bool _killed = false;
    std::function<void()> _onComplete;
};

using TweenRef = std::shared_ptr<Tween>;

}  // namespace lockstep
