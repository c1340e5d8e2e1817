/*
 * Turns elapsed seconds into eased progress for the derived class's Apply. Completion applies an
 * exact end value, however far the last step overshot, and returns the surplus so that a chain can
 * spend it.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Clock.h"

namespace lockstep {

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops;
    _loopType = type;
    return *this;
}

Tween& Tween::SetDecorative() {
    _decorative = true;
    return *this;
}

Tween& Tween::SetUpdate(UpdateKind kind) {
    _update = kind;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

double Tween::Advance(double dt) {
    if (!IsPlaying()) return dt;
    if (!_begun) {
        _begun = true;
        Begin();
    }
    _elapsed += dt;
    const bool endless = _loops < 0;
    // Zero loops count as one round; 3 rounds of 2 seconds total 6, so reaching 6.5 returns 0.5.
    const double total = _duration * (endless ? 1 : std::max(_loops, 1));
    if (!endless && _elapsed + Clock::Epsilon >= total) {
        // The last round ends forwards, or backwards after an even number of yoyo rounds.
        const bool backwards = _loopType == LoopType::Yoyo && _loops % 2 == 0;
        Apply(Evaluate(_ease, backwards ? 0.0 : 1.0));
        _complete = true;
        const double leftover = std::max(0.0, _elapsed - total);
        if (_onComplete) {
            // Moved out first, so a callback that sets a new one does not destroy itself while
            // running.
            auto callback = std::move(_onComplete);
            callback();
        }
        return leftover;
    }
    if (_duration <= 0) return 0;  // endless and instant: nothing to show
    const double rounds = std::floor((_elapsed + Clock::Epsilon) / _duration);
    // Epsilon can count a round slightly early, which makes the remainder negative; the clamp
    // lifts it to 0.
    double t = std::clamp((_elapsed - rounds * _duration) / _duration, 0.0, 1.0);
    if (_loopType == LoopType::Yoyo && std::fmod(rounds, 2.0) == 1.0) t = 1 - t;
    Apply(Evaluate(_ease, t));
    return 0;
}

}  // namespace lockstep
