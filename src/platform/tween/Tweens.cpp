/*
 * Builds tweens that move or scale a node, each a ValueTween made of a getter, a setter, a target
 * and a duration. The getter runs in Begin to fix the start value, and the setter then receives
 * the mix of start and target at every Apply. The lambdas hold the node by reference, so it must
 * outlive the tween.
 */
#include "platform/tween/Tweens.h"

#include "platform/scene/Node.h"

namespace lockstep {

std::shared_ptr<Tween> MoveTo(Node& node, Vec3 target, double duration) {
    return std::make_shared<ValueTween<Vec3>>([&node] { return node.WorldPosition(); },
                                              [&node](Vec3 v) { node.SetWorldPosition(v); }, target,
                                              duration);
}

std::shared_ptr<Tween> LocalMoveTo(Node& node, Vec3 target, double duration) {
    return std::make_shared<ValueTween<Vec3>>([&node] { return node.LocalPosition; },
                                              [&node](Vec3 v) { node.LocalPosition = v; }, target,
                                              duration);
}

std::shared_ptr<Tween> LocalMoveAxis(Node& node, Axis axis, float target, double duration) {
    // One accessor serves both reading and writing. It must return float& rather than a deduced
    // float, or the setter could not assign through it.
    auto coordinate = [&node, axis]() -> float& {
        switch (axis) {
            case Axis::X:
                return node.LocalPosition.x;
            case Axis::Y:
                return node.LocalPosition.y;
            // Z leaves the switch for the final return, so every path returns a coordinate.
            case Axis::Z:
                break;
        }
        return node.LocalPosition.z;
    };
    return std::make_shared<ValueTween<float>>([coordinate] { return coordinate(); },
                                               [coordinate](float v) { coordinate() = v; }, target,
                                               duration);
}

std::shared_ptr<Tween> ScaleTo(Node& node, Vec3 target, double duration) {
    return std::make_shared<ValueTween<Vec3>>([&node] { return node.LocalScale; },
                                              [&node](Vec3 v) { node.LocalScale = v; }, target,
                                              duration);
}

}  // namespace lockstep
