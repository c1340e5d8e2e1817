/*
 * Builds tweens that move, scale or fade a target. Each function pairs a getter and a setter for
 * one property with an end value and a duration, and returns the tween without starting it; the
 * caller may add easing and passes it to TweenManager::Play. The lambdas hold plain references, so
 * the node, image or label must outlive its tween.
 */
#include "platform/Tweens.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"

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
    // Returns a reference, so one lambda serves both reading and writing: with Axis::Y,
    // coordinate() = 3 changes LocalPosition.y and leaves x and z alone.
    auto coordinate = [&node, axis]() -> float& {
        switch (axis) {
            case Axis::X:
                return node.LocalPosition.x;
            case Axis::Y:
                return node.LocalPosition.y;
            case Axis::Z:
                break;
        }
        return node.LocalPosition.z;
    };
    // Captured by copy, since the local lambda is gone once this function returns, while the tween
    // still needs it.
    return std::make_shared<ValueTween<float>>([coordinate] { return coordinate(); },
                                               [coordinate](float v) { coordinate() = v; }, target,
                                               duration);
}

std::shared_ptr<Tween> ScaleTo(Node& node, Vec3 target, double duration) {
    return std::make_shared<ValueTween<Vec3>>([&node] { return node.LocalScale; },
                                              [&node](Vec3 v) { node.LocalScale = v; }, target,
                                              duration);
}

std::shared_ptr<Tween> FadeTo(Image& image, float alpha, double duration) {
    // Only the alpha is written, so the rest of the tint can change while the fade runs.
    return std::make_shared<ValueTween<float>>([&image] { return image.Tint.a; },
                                               [&image](float a) { image.Tint.a = a; }, alpha,
                                               duration);
}

std::shared_ptr<Tween> FadeTo(Label& label, float alpha, double duration) {
    return std::make_shared<ValueTween<float>>([&label] { return label.Tint.a; },
                                               [&label](float a) { label.Tint.a = a; }, alpha,
                                               duration);
}

}  // namespace lockstep
