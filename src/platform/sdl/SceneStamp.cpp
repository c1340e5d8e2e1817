/*
 * Folds what a scene shows into one 64-bit hash, so that two frames can be compared without
 * drawing either. SceneStamp walks the tree depth-first from the root, and AddTree feeds each
 * visited node's state, then its components, then its children into a single shared Stamp. The
 * order of feeding is part of the result: the same values in another order give another hash.
 */
#include "platform/sdl/SceneStamp.h"

#include <cstring>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Label.h"

namespace lockstep {

namespace {

// FNV-1a over the bytes of what is drawn.
class Stamp {
  public:
    void Add(std::string_view bytes) {
        for (const char c : bytes) {
            _hash ^= static_cast<unsigned char>(c);
            _hash *= 1099511628211ull;
        }
    }
    template <typename T>
    void AddValue(const T& value) {
        // Hashes the object's raw bytes, so T must be trivially copyable and free of padding:
        // stray padding would make equal values differ. That is why matrices, rectangles and
        // colours go in float by float.
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        Add({bytes, sizeof(T)});
    }
    void AddColor(const Color& c) {
        for (const float channel : {c.r, c.g, c.b, c.a}) AddValue(channel);
    }
    uint64_t Value() const { return _hash; }

  private:
    uint64_t _hash = 14695981039346656037ull;
};

void AddTree(Stamp& stamp, const Node& node) {
    // Inactive subtrees are not drawn, whatever changes inside them.
    stamp.AddValue(node.ActiveSelf());
    if (!node.ActiveSelf()) return;
    // Nor is a subtree faded out completely.
    if (const auto* group = node.Get<ScreenGroup>(); group && group->Alpha <= 0) return;
    const Affine m = node.LocalToWorld();
    for (const float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) stamp.AddValue(v);
    const Rect rect = node.WorldRect();
    for (const float v : {rect.center.x, rect.center.y, rect.size.x, rect.size.y})
        stamp.AddValue(v);
    stamp.AddValue(node.Clip);
    // A disabled component's content is hashed too: changing it costs a needless redraw, never a
    // stale picture.
    for (const auto& component : node.Components()) {
        stamp.AddValue(component->Enabled());
        if (const auto* group = dynamic_cast<const ScreenGroup*>(component.get())) {
            stamp.AddValue(group->Alpha);
        } else if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            stamp.Add(image->Sprite);
            stamp.AddColor(image->Tint);
        } else if (const auto* label = dynamic_cast<const Label*>(component.get())) {
            stamp.Add(label->GetText());
            stamp.AddColor(label->Tint);
            stamp.AddValue(label->FontSize);
            stamp.AddValue(label->Align);
            for (const bool flag :
                 {label->Wrap, label->Ellipsis, label->Bold, label->KeepEnd, label->Caret})
                stamp.AddValue(flag);
        }
    }
    // The count fixes the tree's shape: B under A gives 1 then 0, B beside A gives 0 and 0.
    stamp.AddValue(node.Children().size());
    for (const auto& child : node.Children()) AddTree(stamp, *child);
}

}  // namespace

// The output size is not hashed, so equal stamps speak only for frames of the same size.
uint64_t SceneStamp(const Scene& scene) {
    Stamp stamp;
    AddTree(stamp, scene.Root());
    return stamp.Value();
}

}  // namespace lockstep
