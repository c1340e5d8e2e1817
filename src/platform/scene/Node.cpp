/*
 * Keeps a tree of nodes and works out where each lies on the canvas. Sizes, transforms and the
 * active state are computed on each call by walking up the parents, with nothing cached, so a
 * changed field shows in the next query. A node owns its children and components, while the links
 * to parent, owner and scene are plain pointers. Joining a scene registers the whole subtree's
 * components before their live state is refreshed.
 */
#include "platform/scene/Node.h"

#include <charconv>

#include "platform/scene/Scene.h"

namespace lockstep {

Node::Node(std::string name) : _name(std::move(name)) {}
Node::~Node() = default;

// Searches the siblings one by one. A root gives 0, just as a first child does.
size_t Node::IndexInParent() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    child->_parent = this;
    _children.push_back(std::move(child));
    // A subtree may be put together outside a scene; its components are registered once its top is
    // added to a node that has one.
    if (_scene) {
        ref.SetScene(_scene);
        _scene->RefreshLive(ref);
    }
    return ref;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._owner = this;
    _components.push_back(std::move(component));
    if (_scene) {
        _scene->Register(ref);
        _scene->RefreshLive(*this);
    }
}

void Node::SetScene(Scene* scene) {
    _scene = scene;
    for (auto& c : _components) scene->Register(*c);
    for (auto& child : _children) child->SetScene(scene);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_active) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    if (_scene) _scene->RefreshLive(*this);
}

Vec2 Node::RectSize() const {
    Vec2 size = Size;
    if (_parent) {
        const Vec2 p = _parent->RectSize();
        // With anchors 0 and 1, a parent 800 wide and a Size.x of -40, the width is 760. Equal
        // anchors add nothing and leave Size as the whole size.
        size.x += p.x * (AnchorMax.x - AnchorMin.x);
        size.y += p.y * (AnchorMax.y - AnchorMin.y);
    }
    return size;
}

// The anchor point in the parent's space, then the node's own offset, turn and scale.
Affine Node::ParentSpace() const {
    Vec2 anchor;
    if (_parent) {
        const Vec2 p = _parent->RectSize();
        // Measured from the parent's centre: with both anchors at 1 and a parent 800 wide, the
        // point is at 400, the right edge. Anchors that differ use their midpoint.
        anchor = {((AnchorMin.x + AnchorMax.x) / 2 - 0.5f) * p.x,
                  ((AnchorMin.y + AnchorMax.y) / 2 - 0.5f) * p.y};
    }
    return Affine::Translate({anchor.x + LocalPosition.x, anchor.y + LocalPosition.y}) *
           Affine::Rotate(Rotation) * Affine::Scale({LocalScale.x, LocalScale.y});
}

Affine Node::LocalToWorld() const {
    return _parent ? _parent->LocalToWorld() * ParentSpace() : ParentSpace();
}

Vec3 Node::WorldPosition() const {
    const Affine m = LocalToWorld();
    return {m.tx, m.ty, LocalPosition.z};
}

void Node::SetWorldPosition(Vec3 position) {
    const Vec2 target{position.x, position.y};
    // Undoes the parent's transform; taking off the anchor below then reverses ParentSpace. Both
    // places must compute the anchor alike, or setting a position and reading it back would
    // disagree.
    const Vec2 local = _parent ? _parent->LocalToWorld().Inverse().Apply(target) : target;
    Vec2 anchor;
    if (_parent) {
        const Vec2 p = _parent->RectSize();
        anchor = {((AnchorMin.x + AnchorMax.x) / 2 - 0.5f) * p.x,
                  ((AnchorMin.y + AnchorMax.y) / 2 - 0.5f) * p.y};
    }
    LocalPosition = {local.x - anchor.x, local.y - anchor.y, position.z};
}

Rect Node::WorldRect() const {
    const Affine m = LocalToWorld();
    const Vec2 size = RectSize();
    const Vec2 ex = m.ApplyVector({size.x, 0});
    const Vec2 ey = m.ApplyVector({0, size.y});
    // The upright box around the turned rectangle: 100 by 20 turned by 90 degrees gives edges (0,
    // 100) and (-20, 0), hence 20 by 100.
    return {{m.tx, m.ty}, {std::abs(ex.x) + std::abs(ey.x), std::abs(ex.y) + std::abs(ey.y)}};
}

Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : _children) {
        // Depth first: a match deep under the first child comes before a direct child further on.
        if (child->_name == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // "#2" picks a direct child by index, while a plain name may match at any depth. A lone
        // "#" counts as a name, and "#2x" gives null. An empty path gives the node itself.
        if (segment.size() > 1 && segment[0] == '#') {
            size_t index = 0;
            const auto [end, ec] =
                std::from_chars(segment.data() + 1, segment.data() + segment.size(), index);
            if (ec != std::errc{} || end != segment.data() + segment.size()) return nullptr;
            node = node->Child(index);
        } else {
            node = node->FindDescendant(segment);
        }
    }
    return const_cast<Node*>(node);
}

bool Node::IsAncestorOf(const Node& other) const {
    for (const Node* n = other._parent; n; n = n->_parent)
        if (n == this) return true;
    return false;
}

std::string Node::Path() const {
    std::string path = _name;
    // Stops short of the root, whose name is left out unless the root itself is asked.
    for (const Node* n = _parent; n && n->_parent; n = n->_parent) path = n->_name + "/" + path;
    return path;
}

}  // namespace lockstep
