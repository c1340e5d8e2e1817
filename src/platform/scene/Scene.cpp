/*
 * Drives components through their lifecycle and answers path and pointer queries on the node tree.
 * Start creates the components attached so far, then enables the live ones; after that Register
 * creates new ones on arrival, and Step runs them in order of attachment. These lifecycle calls go
 * through Guard, so one that throws is reported and the others still run. Layout and HitTest walk
 * the tree instead, parents before children.
 */
#include "platform/scene/Scene.h"

#include "platform/base/ErrorLog.h"
#include "platform/scene/ScreenGroup.h"

namespace lockstep {

Scene& Component::GetScene() const {
    return *_owner->GetScene();
}
Engine& Component::GetEngine() const {
    return GetScene().GetEngine();
}

bool Component::IsLive() const {
    return _created && _enabled && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (Scene* scene = _owner->GetScene()) scene->RefreshLive(*_owner);
}

Scene::Scene(Engine& engine, ErrorLog& errors) : _engine(engine), _errors(errors) {
    _root.SetScene(this);
}

Scene::~Scene() {
    // The nodes belong to _root, a member destroyed after this body, so OnDestroy can still reach
    // the tree.
    for (Component* c : _components)
        if (c->_created) Guard("OnDestroy", [&] { c->OnDestroy(); });
}

void Scene::Register(Component& component) {
    _components.push_back(&component);
    if (_started) Create(component);
}

// A component that fails one of its steps is reported; the rest of the scene goes on.
template <class F>
void Scene::Guard(const char* step, F&& f) {
    try {
        f();
    } catch (...) {
        _errors.ReportCurrent(step);
    }
}

void Scene::Create(Component& component) {
    // Set before the call, so a component whose OnCreate throws still gets its OnDestroy.
    component._created = true;
    Guard("OnCreate", [&] { component.OnCreate(); });
}

void Scene::Start() {
    if (_started) return;
    _started = true;
    // Components made by an OnCreate are created as they register, so iterate by index.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) Create(*_components[i]);
    RefreshLive(_root);
}

void Scene::RefreshLive(Node& subtree) {
    if (!_started) return;
    for (auto& c : subtree._components) {
        const bool live = c->IsLive();
        if (live == c->_live) continue;
        // Stored before the call, so a nested refresh set off by OnEnable does not announce the
        // component twice. Losing liveness only clears the flag, which lets a later return be
        // announced again.
        c->_live = live;
        if (live) Guard("OnEnable", [&] { c->OnEnable(); });
    }
    for (size_t i = 0; i < subtree._children.size(); ++i) RefreshLive(*subtree._children[i]);
}

void Scene::Step(float dt) {
    // Components attached during this step lie beyond count and wait for the next one.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        if (!c._started && c.IsLive()) {
            c._started = true;
            Guard("OnStart", [&] { c.OnStart(); });
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Component& c = *_components[i];
        // A component that became live after the first loop passed it has no OnStart yet, so it
        // gets no OnFrame either.
        if (c._started && c.IsLive()) Guard("OnFrame", [&] { c.OnFrame(dt); });
    }
}

namespace {
void LayoutTree(Node& node) {
    if (!node.ActiveSelf()) return;
    for (auto& c : node.Components())
        if (c->IsLive()) c->OnLayout();
    for (auto& child : node.Children()) LayoutTree(*child);
}

bool GroupsLetThrough(const Node& node) {
    for (auto& c : node.Components())
        if (auto* g = dynamic_cast<const ScreenGroup*>(c.get()); g && !g->BlocksPointers)
            return false;
    return true;
}

bool CatchesPointers(const Node& node) {
    for (auto& c : node.Components())
        if (c->Enabled() && c->IsHitTarget()) return true;
    return false;
}

void HitTree(const Node& node, Vec2 point, const Node*& hit) {
    if (!node.ActiveSelf() || !GroupsLetThrough(node)) return;
    const bool inside = node.WorldRect().Contains(point);
    // Later matches overwrite earlier ones: a child wins over its parent, a later sibling over an
    // earlier one.
    if (inside && CatchesPointers(node)) hit = &node;
    // Without Clip, children may be hit outside this rectangle.
    if (node.Clip && !inside) return;
    for (auto& child : node.Children()) HitTree(*child, point, hit);
}
}  // namespace

void Scene::Layout() {
    LayoutTree(_root);
}

Node* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view screen = path.substr(0, slash);
    for (auto& child : _root.Children()) {
        if (child->Name() != screen) continue;
        return slash == std::string_view::npos ? child.get() : child->Find(path.substr(slash + 1));
    }
    return nullptr;
}

Node* Scene::HitTest(Vec2 point) const {
    const Node* hit = nullptr;
    HitTree(_root, point, hit);
    return const_cast<Node*>(hit);
}

bool Scene::ReachableByPointers(const Node& node) const {
    if (!node.ActiveInHierarchy()) return false;
    for (const Node* n = &node; n; n = n->Parent())
        if (!GroupsLetThrough(*n)) return false;
    return true;
}

float Scene::GroupAlpha(const Node& node) const {
    float alpha = 1;
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* g = n->Get<ScreenGroup>()) alpha *= g->Alpha;
    return alpha;
}

}  // namespace lockstep
