// The authoring data of assets/layout.json: the canvas, the named colours, the sprite and sound
// tables, and the screens and templates as node trees with their widgets, every placement of a
// template expanded. Everything is checked when the file is loaded, so a bad file fails at start
// rather than when a screen or template is first used.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Math.h"

namespace lockstep {

class Node;
class LayoutProps;

// A refused layout; the message names the file (when loaded from one), the node's path and the
// property at fault.
class LayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A cheap handle: copies share the same immutable data, and rows that a recycling list makes from
// a template keep that data alive, so the scene may outlive the Layout it was built from.
class Layout {
  public:
    static Layout Load(const std::filesystem::path& file);
    static Layout Parse(const nlohmann::json& doc);

    // Appends every screen to the root in file order (later ones draw above) and sizes the root to
    // the canvas. No component lifecycle runs here: that is the scene's when the root is its own.
    void BuildScreens(Node& root) const;
    // A new tree of the template, every node marked FromTemplate; throws LayoutError when unknown.
    std::unique_ptr<Node> Instantiate(std::string_view templateName) const;
    bool HasTemplate(std::string_view name) const;

    Vec2 Canvas() const;
    // Colour names to colours; a colour in the file may be written by its name.
    const std::map<std::string, Color, std::less<>>& Palette() const;
    // Names to file paths relative to the assets folder.
    const std::map<std::string, std::string>& Sprites() const;
    const std::map<std::string, std::string>& Sounds() const;
    // Empty when the layout names no music.
    const std::string& Music() const;

    // Builds the component of one widget kind from its properties. Game libraries register their
    // own kinds before loading; registering a kind again replaces its builder.
    using KindBuilder = std::function<void(Node& node, LayoutProps& props)>;
    static void RegisterKind(std::string kind, KindBuilder builder);

  private:
    struct Data;
    class Builder;
    explicit Layout(std::shared_ptr<const Data> data) : _data(std::move(data)) {}
    static const KindBuilder* FindKind(std::string_view kind);

    std::shared_ptr<const Data> _data;
};

}  // namespace lockstep
