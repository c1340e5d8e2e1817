/*
 * Answers for the layout it owns: sound names are gathered into a set once, at construction, while
 * templates and sprites are looked up on each call.
 */
#include "game/core/AssetManager.h"

#include "platform/scene/Node.h"

namespace lockstep {

AssetManager::AssetManager(Layout layout) : _layout(std::move(layout)) {
    // Reads the member, since the parameter has been moved from.
    for (const auto& [name, file] : _layout.Sounds()) _audioDict.insert(name);
}

Node& AssetManager::Instantiate(std::string_view templateName, Node& parent) const {
    return parent.AddChild(_layout.Instantiate(templateName));
}

bool AssetManager::HasSprite(const std::string& name) const {
    return _layout.Sprites().contains(name);
}

}  // namespace lockstep
