// Placements: a node written as {"use": TEMPLATE, ...} stands for a copy of that template with
// the placement's changes, so a subtree that repeats is written once. The loader expands them
// before it builds anything, so what it builds is as if every copy had been written out.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lockstep {

class LayoutPlacer {
  public:
    using Templates = std::map<std::string, nlohmann::json, std::less<>>;
    // Of the whole layout, placements expanded; the game's own has a few hundred.
    static constexpr size_t MaxNodes = 20000;

    // The templates as written, by name; they must outlive the placer.
    explicit LayoutPlacer(const Templates& templates) : _templates(templates) {}

    // The node with every placement in its subtree expanded; `path` is how errors begin.
    nlohmann::json Expand(const nlohmann::json& node, const std::string& path);
    // The template as code makes it: placed with no changes.
    nlohmann::json Template(const std::string& name);

  private:
    void ExpandInPlace(nlohmann::json& node, const std::string& path);
    nlohmann::json Place(const nlohmann::json& placement, const std::string& path);

    const Templates& _templates;
    std::vector<std::string> _placing;  // the templates being placed, to refuse a cycle
    size_t _expanded = 0;               // nodes expanded so far
};

}  // namespace lockstep
