// Runs the playing tweens in frame step 3. A tween played during a frame first advances in the
// next one, so a tween of d seconds started at game time T completes in the frame at T + d.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/tween/Tween.h"

namespace lockstep {

class ErrorLog;

class TweenManager {
  public:
    TweenManager(const Clock& clock, ErrorLog& errors) : _clock(clock), _errors(errors) {}

    template <class T>
    std::shared_ptr<T> Play(std::shared_ptr<T> tween) {
        _running.push_back({tween, _clock.Frame()});
        return tween;
    }
    // For chains of setters: Play(MoveTo(...)->SetEase(...).OnComplete(...)).
    TweenRef Play(Tween& tween) { return Play(tween.shared_from_this()); }

    // Normal tweens advance by the scaled frame time; fixed ones in whole fixed steps of the
    // unscaled time. Finished and killed tweens are dropped.
    void Advance(double scaledDelta, double unscaledDelta);

    size_t Playing() const { return _running.size(); }
    // Some play, and every one of them is decorative.
    bool OnlyDecorative() const;
    void KillAll();

  private:
    struct Entry {
        TweenRef tween;
        int64_t startFrame;
    };
    const Clock& _clock;
    ErrorLog& _errors;
    std::vector<Entry> _running;
    double _fixedBacklog = 0;
};

}  // namespace lockstep
