// A chain of tweens played as one.
#pragma once

#include <vector>

#include "platform/tween/Tween.h"

namespace lockstep {

// Tweens appended run one after another, each starting from the value it finds when its turn
// comes; the sequence completes once, after the last.
class Sequence : public Tween {
  public:
    Sequence() : Tween(0) {}
    Sequence& Append(TweenRef tween);

  protected:
    void Begin() override;
    void Apply(double t) override;

  private:
    std::vector<TweenRef> _items;
    double _applied = 0;  // sequence time applied so far
};

}  // namespace lockstep
