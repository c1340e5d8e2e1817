// The two arrangements of the canvas: portrait as the layout is written, and landscape, the
// canvas turned, where a node's "landscape" block moves it. The scene's output picks one; the
// switch happens in the layout pass, before any container places its children. The canvas is
// the least the screens get: it grows along one side to the output's shape, so that screens that
// stretch cover the whole window and no bars show.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lockstep {

// Where a node sits in one arrangement.
struct Placement {
    Vec3 Pos;
    Vec2 Size;
    Vec2 AnchorMin;
    Vec2 AnchorMax;
    Vec3 Scale;

    static Placement Of(const Node& node);
    void ApplyTo(Node& node) const;
};

// On a node whose place differs in landscape.
class Orientable : public Component {
  public:
    Orientable(Placement portrait, Placement landscape)
        : _portrait(portrait), _landscape(landscape) {}

    // A node made while the canvas is turned (a list's row) starts in the landscape place.
    void OnCreate() override;
    void Apply(bool landscape);

  private:
    Placement _portrait;
    Placement _landscape;
};

// On the scene's root: sizes it to the canvas of the output's shape, grown to cover the output,
// and moves every orientable node when that shape turns.
class CanvasShape : public Component {
  public:
    explicit CanvasShape(Vec2 portrait) : _portrait(portrait) {}

    void OnCreate() override { Follow(); }
    void OnLayout() override { Follow(); }

  private:
    void Follow();

    Vec2 _portrait;
    bool _known = false;
    bool _landscape = false;
};

}  // namespace lockstep
