/*
 * Plays its items back to back by turning its own progress into seconds.
 */
#include "platform/tween/Sequence.h"

namespace lockstep {

Sequence& Sequence::Append(TweenRef tween) {
    SetDuration(Duration() + tween->Duration());
    _items.push_back(std::move(tween));
    return *this;
}

void Sequence::Begin() {
    SetEase(Ease::Linear);
}

void Sequence::Apply(double t) {
    const double target = t * Duration();
    double dt = target - _applied;
    _applied = target;
    for (auto& item : _items) {
        if (!item->IsPlaying()) continue;
        // Leftover time flows on: with items of 1 and 2 seconds, a 1.5-second step gives the
        // second 0.5.
        dt = item->Advance(dt);
        if (item->IsPlaying()) return;
    }
}

}  // namespace lockstep
