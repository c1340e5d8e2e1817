/*
 * Advances the running tweens once a frame, in the order they were played, and sweeps out the
 * finished ones afterwards. Removal waits until the loop is over because the loop goes by index.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ErrorLog.h"

namespace lockstep {

void TweenManager::Advance(double scaledDelta, double unscaledDelta) {
    _fixedBacklog += unscaledDelta;
    const double steps = std::floor((_fixedBacklog + Clock::Epsilon) / Clock::FixedStep);
    // A backlog of 2.5 steps runs 2 and keeps half a step for later frames.
    _fixedBacklog = std::max(0.0, _fixedBacklog - steps * Clock::FixedStep);

    const int64_t frame = _clock.Frame();
    const size_t count = _running.size();  // tweens played by callbacks wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        const TweenRef tween = _running[i].tween;  // a callback may grow the vector
        if (_running[i].startFrame >= frame || !tween->IsPlaying()) continue;
        try {
            if (tween->Update() == UpdateKind::Normal) {
                tween->Advance(scaledDelta);
            } else {
                for (double s = 0; s < steps && tween->IsPlaying(); ++s)
                    tween->Advance(Clock::FixedStep);
            }
        } catch (...) {
            // Killed so that the sweep drops it; the tweens after it still advance this frame.
            tween->Kill();
            _errors.ReportCurrent("tween");
        }
    }
    std::erase_if(_running, [](const Entry& e) { return !e.tween->IsPlaying(); });
}

bool TweenManager::OnlyDecorative() const {
    // all_of holds for an empty list, hence the first test.
    return !_running.empty() && std::all_of(_running.begin(), _running.end(),
                                            [](const Entry& e) { return e.tween->Decorative(); });
}

void TweenManager::KillAll() {
    // Whoever still holds a reference must not see the tween as playing.
    for (auto& e : _running) e.tween->Kill();
    _running.clear();
}

}  // namespace lockstep
