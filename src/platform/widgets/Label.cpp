#include "platform/widgets/Label.h"

#include "platform/engine/Engine.h"

namespace lockstep {

namespace {
// Made from a template itself or inside something that was: such a label has no fixed place in
// the layout for a script to name.
bool UnderTemplate(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        if (n->FromTemplate) return true;
    return false;
}

// The short form a script's click command takes, when it names this very node; the full chain
// when a node of the same name comes first on the screen.
std::string ScriptPath(const Scene& scene, const Node& node) {
    std::string path = node.Path();
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return path;
    std::string shortPath = path.substr(0, slash + 1) + node.Name();
    return scene.Find(shortPath) == &node ? shortPath : path;
}
}  // namespace

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    const Node& owner = Owner();
    const Scene* scene = owner.GetScene();
    // Before the start the layout is still filling in its initial texts, which nobody noticed.
    if (!scene || !scene->Started() || UnderTemplate(owner)) return;
    GetEngine().GetTrace().Emit("text", {{"path", ScriptPath(*scene, owner)}, {"text", _text}});
}

}  // namespace lockstep
