/*
 * Fits the canvas and its nodes to the shape of the output. On creation and in each layout pass
 * CanvasShape resizes the root; when the orientation has changed, it also walks the tree, and each
 * Orientable writes its stored placement over its node's fields.
 */
#include "platform/layout/Orientation.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace lockstep {

namespace {
// The canvas grown along one side to the output's shape; itself while the output is unknown.
Vec2 Cover(Vec2 canvas, Vec2 output) {
    if (output.x <= 0 || output.y <= 0) return canvas;
    const float aspect = output.x / output.y;
    // A 1080 by 1920 canvas on a 1200 by 1920 output: 0.625 exceeds 0.5625, so the width grows to
    // 1200.
    if (aspect > canvas.x / canvas.y) return {canvas.y * aspect, canvas.y};
    return {canvas.x, canvas.x / aspect};
}

void ApplyTree(Node& node, bool landscape) {
    if (auto* orientable = node.Get<Orientable>()) orientable->Apply(landscape);
    for (auto& child : node.Children()) ApplyTree(*child, landscape);
}
}  // namespace

Placement Placement::Of(const Node& node) {
    return {node.LocalPosition, node.Size, node.AnchorMin, node.AnchorMax, node.LocalScale};
}

void Placement::ApplyTo(Node& node) const {
    node.LocalPosition = Pos;
    node.Size = Size;
    node.AnchorMin = AnchorMin;
    node.AnchorMax = AnchorMax;
    node.LocalScale = Scale;
}

void Orientable::OnCreate() {
    if (GetScene().Landscape()) Apply(true);
}

void Orientable::Apply(bool landscape) {
    (landscape ? _landscape : _portrait).ApplyTo(Owner());
}

void CanvasShape::Follow() {
    const Scene& scene = GetScene();
    const bool landscape = scene.Landscape();
    Node& root = Owner();
    root.Size = Cover(landscape ? Vec2{_portrait.y, _portrait.x} : _portrait, scene.Output);
    // _known lets the first call through even in portrait, which _landscape's initial false would
    // otherwise match.
    if (_known && landscape == _landscape) return;
    _known = true;
    _landscape = landscape;
    ApplyTree(root, landscape);
}

}  // namespace lockstep
