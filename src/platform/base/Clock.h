// The game clock: seconds as of the start of the current frame, and the frame number.
#pragma once

#include <cstdint>

namespace lockstep {

class Clock {
  public:
    // Headless runs step by this much; fixed-step tweens advance in steps of it too.
    static constexpr double FixedStep = 1.0 / 60.0;
    // Comparisons of times allow for the rounding of summed frame steps.
    static constexpr double Epsilon = 1e-6;

    double Time() const { return _time; }
    int64_t Frame() const { return _frame; }
    // Scaled time since the previous frame; the unscaled real step is kept apart for tweens that
    // ignore the time scale.
    double DeltaTime() const { return _delta * TimeScale; }
    double UnscaledDelta() const { return _delta; }

    double TimeScale = 1.0;

    // Starts a frame that began `delta` seconds after the previous one; the first frame is at 0.
    void BeginFrame(double delta) {
        if (_frame < 0) {
            _frame = 0;
            _delta = 0;
            return;
        }
        ++_frame;
        _delta = delta;
        _time += delta * TimeScale;
    }

  private:
    double _time = 0;
    double _delta = 0;
    int64_t _frame = -1;
};

}  // namespace lockstep
