// A node of the retained scene: name, parent and children in attach order, transform, rectangle
// and attached components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace lockstep {

class Scene;

class Node {
  public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return _name; }
    Node* Parent() const { return _parent; }
    Scene* GetScene() const { return _scene; }

    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    Node* Child(size_t index) const {
        return index < _children.size() ? _children[index].get() : nullptr;
    }
    size_t IndexInParent() const;
    // Appends as the last child; the node takes part in the scene's lifecycle from then on.
    Node& AddChild(std::unique_ptr<Node> child);
    Node& AddChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // This node's or the nearest ancestor's.
    template <class T>
    T* GetInParents() const {
        for (const Node* n = this; n; n = n->_parent)
            if (T* t = n->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Transform. LocalPosition is relative to the anchor point in the parent's rectangle (the
    // parent's centre unless anchors say otherwise); rotation is in degrees, counter-clockwise.
    Vec3 LocalPosition;
    Vec3 LocalScale{1, 1, 1};
    float Rotation = 0;
    // Size in canvas units; along an axis whose anchors differ it is added to the stretched size.
    Vec2 Size;
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    // Children are drawn and hit only inside this node's rectangle.
    bool Clip = false;
    // Made from a template rather than placed by the layout.
    bool FromTemplate = false;

    Vec2 RectSize() const;
    Affine LocalToWorld() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    // The world rectangle, axis-aligned (rotation is ignored for hits).
    Rect WorldRect() const;

    // The first descendant in depth-first order with this name.
    Node* FindDescendant(std::string_view name) const;
    // Segments separated by '/': a descendant's name at any depth, or "#i" for the i-th child.
    Node* Find(std::string_view path) const;
    bool IsAncestorOf(const Node& other) const;
    // Names from the root's child (the screen) down to this node, joined by '/'.
    std::string Path() const;

  private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void SetScene(Scene* scene);
    Affine ParentSpace() const;

    std::string _name;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;
    bool _active = true;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace lockstep
