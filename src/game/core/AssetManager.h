// The asset catalogue: the templates cells, pieces and markers are made from, the sprite atlas
// by name, and the names of the sounds the game can play.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/layout/Layout.h"
#include "platform/scene/Component.h"

namespace lockstep {

class Node;

class AssetManager : public Component {
  public:
    explicit AssetManager(Layout layout);

    // Template names.
    static constexpr const char* Block = "Block";
    static constexpr const char* EditorBlock = "EditorBlock";
    static constexpr const char* Hero = "Hero";
    static constexpr const char* Destination = "Destination";
    static constexpr const char* PopItem = "PopItem";

    // A new object from the template, appended as the last child of `parent`.
    Node& Instantiate(std::string_view templateName, Node& parent) const;
    bool HasSprite(const std::string& name) const;
    // The names of AudioDict: the sounds the layout gives clips for.
    const std::set<std::string>& AudioDict() const { return _audioDict; }
    // The name the program gives the layout's music when it hands the clips to the speakers.
    static constexpr const char* MusicClip = "Music";
    bool HasMusic() const { return !_layout.Music().empty(); }

  private:
    Layout _layout;
    std::set<std::string> _audioDict;
};

}  // namespace lockstep
