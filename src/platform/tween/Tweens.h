// Tweens of scene properties. Each reads its start value when it begins, so a tween in a sequence
// starts from wherever the previous one left the target.
#pragma once

#include <functional>
#include <memory>

#include "platform/scene/Math.h"
#include "platform/tween/Tween.h"

namespace lockstep {

class Node;

enum class Axis { X, Y, Z };

// A tween of any value that can be read, mixed and written.
template <class T>
class ValueTween : public Tween {
  public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T target, double duration)
        : Tween(duration), _get(std::move(get)), _set(std::move(set)), _target(target) {}

  protected:
    void Begin() override { _from = _get(); }
    void Apply(double t) override { _set(_from + (_target - _from) * static_cast<float>(t)); }

  private:
    std::function<T()> _get;
    std::function<void(T)> _set;
    T _from{};
    T _target;
};

// Position in world (canvas) space.
std::shared_ptr<Tween> MoveTo(Node& node, Vec3 target, double duration);
std::shared_ptr<Tween> LocalMoveTo(Node& node, Vec3 target, double duration);
// One coordinate of the local position; the others stay as they are.
std::shared_ptr<Tween> LocalMoveAxis(Node& node, Axis axis, float target, double duration);
std::shared_ptr<Tween> ScaleTo(Node& node, Vec3 target, double duration);

}  // namespace lockstep
