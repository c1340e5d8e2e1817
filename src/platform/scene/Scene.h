// The scene: the tree of screens under one root, the lifecycle of its components, path lookup
// and pointer hit tests.
#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/Node.h"

namespace lockstep {

class Engine;
class ErrorLog;

class Scene {
  public:
    // The engine is only handed on to components; failing steps go to `errors`.
    Scene(Engine& engine, ErrorLog& errors);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return _engine; }
    // The root's children are the screens, drawn in order (later ones above).
    Node& Root() { return _root; }
    const Node& Root() const { return _root; }

    // Runs OnCreate of every component attached so far, then OnEnable of the live ones. From
    // then on, components attached to the scene are created (and enabled) at once.
    void Start();
    bool Started() const { return _started; }
    // Frame step 2: pending OnStart calls, then OnFrame of every live component.
    void Step(float dt);
    // Containers place their children; run before drawing and whenever positions must be read.
    void Layout();

    // "Screen/Descendant/#2/...": the first segment names a screen (a child of the root).
    Node* Find(std::string_view path) const;
    // The topmost node under the point whose rectangle catches pointers and whose screen groups
    // let pointers through.
    Node* HitTest(Vec2 point) const;
    // The node is shown and no group above it (or on it) refuses pointers.
    bool ReachableByPointers(const Node& node) const;
    // The product of the screen-group opacities from the root down to the node.
    float GroupAlpha(const Node& node) const;

    // The pixel size of what the scene is shown on, told by the frontend; zero until it is known.
    // The layout picks its arrangement from its shape, so the game never asks the window.
    Vec2 Output;
    bool Landscape() const { return Output.x > Output.y; }

  private:
    friend class Node;
    friend class Component;
    template <class F>
    void Guard(const char* step, F&& f);
    void Register(Component& component);
    void Create(Component& component);
    // Announces OnEnable to every component in the subtree that has just become live.
    void RefreshLive(Node& subtree);

    Engine& _engine;
    ErrorLog& _errors;
    Node _root{"Root"};
    bool _started = false;
    std::vector<Component*> _components;  // in order of attachment
};

}  // namespace lockstep
