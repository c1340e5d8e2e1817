#include "platform/layout/LayoutPlacement.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/layout/Layout.h"
#include "platform/layout/LayoutProps.h"

namespace lockstep {

using nlohmann::json;

namespace {

using Values = std::map<std::string, std::string, std::less<>>;

bool IsWord(std::string_view text) {
    const auto wordy = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
           std::all_of(text.begin(), text.end(), wordy);
}

// Fills each {word} in the strings of the tree (and the keys, so that a placement inside a
// template may override a part named after a parameter) with its value. Returns the first word
// that has none, so that a misspelt parameter is refused rather than left in a name.
std::string Fill(json& value, const Values& values) {
    if (value.is_object()) {
        json filled = json::object();
        for (const auto& item : value.items()) {
            json key = item.key();
            json entry = item.value();
            for (json* part : {&key, &entry})
                if (std::string word = Fill(*part, values); !word.empty()) return word;
            filled[key.get<std::string>()] = std::move(entry);
        }
        value = std::move(filled);
    } else if (value.is_array()) {
        for (json& item : value)
            if (std::string word = Fill(item, values); !word.empty()) return word;
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::string filled;
        size_t from = 0;
        for (size_t open; (open = text.find('{', from)) != std::string::npos;) {
            const size_t close = text.find('}', open);
            if (close == std::string::npos) break;
            const std::string_view word(text.data() + open + 1, close - open - 1);
            if (!IsWord(word)) {
                filled += text.substr(from, open + 1 - from);
                from = open + 1;
                continue;
            }
            const auto it = values.find(word);
            if (it == values.end()) return std::string(word);
            filled += text.substr(from, open - from) + it->second;
            from = close + 1;
        }
        value = filled + text.substr(from);
    }
    return {};
}

// The parameters a "with" object gives, each a string.
Values Parameters(LayoutProps& props) {
    Values values;
    const json* with = props.Take("with");
    if (!with) return values;
    if (!with->is_object()) props.Fail("with", "expected an object of names to strings");
    for (const auto& item : with->items()) {
        if (!item.value().is_string()) props.Fail("with", "\"" + item.key() + "\" needs a string");
        if (item.key() == "name") props.Fail("with", "{name} is always the placement's name");
        values.emplace(item.key(), item.value().get<std::string>());
    }
    return values;
}

// A change to one node of a copy: under a widget kind's name, properties merged into that widget
// of the node; any other key replaces the node's own. Returns the problem, empty when none.
std::string Change(json& node, const std::string& key, const json& value) {
    json* widget = nullptr;
    if (node.contains("widgets") && node["widgets"].is_array())
        for (json& w : node["widgets"]) {
            if (!w.is_object() || !w.contains("kind") || w["kind"] != key) continue;
            if (widget) return "more than one \"" + key + "\" widget to change";
            widget = &w;
        }
    if (!widget) {
        node[key] = value;
        return {};
    }
    if (!value.is_object()) return "expected an object of the " + key + " widget's properties";
    for (const auto& item : value.items()) (*widget)[item.key()] = item.value();
    return {};
}

// The first node of that name below this one, depth first, as references are found.
json* Descendant(json& node, std::string_view name) {
    if (!node.contains("children") || !node["children"].is_array()) return nullptr;
    for (json& child : node["children"]) {
        if (!child.is_object()) continue;
        if (child.contains("name") && child["name"] == name) return &child;
        if (json* found = Descendant(child, name)) return found;
    }
    return nullptr;
}

// How the node is named in errors: by its name, a placement by its template's, else by its index.
std::string NameOf(const json& node, size_t index) {
    for (const char* key : {"name", "use"})
        if (node.contains(key) && node[key].is_string()) return node[key].get<std::string>();
    return "#" + std::to_string(index);
}

}  // namespace

json LayoutPlacer::Expand(const json& node, const std::string& path) {
    json out = node;
    ExpandInPlace(out, path);
    return out;
}

// In place, so that a deep tree is copied once rather than once for every level above a node.
void LayoutPlacer::ExpandInPlace(json& node, const std::string& path) {
    if (!node.is_object()) return;
    // Placements within placements multiply: a few lines could stand for billions of nodes.
    if (++_expanded > MaxNodes)
        throw LayoutError(path + ": more than " + std::to_string(MaxNodes) +
                          " nodes with every placement expanded");
    if (node.contains("use")) node = Place(node, path);
    if (node.contains("children") && node["children"].is_array()) {
        json& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i)
            ExpandInPlace(children[i], path + "/" + NameOf(children[i], i));
    }
}

json LayoutPlacer::Template(const std::string& name) {
    return Expand(json{{"use", name}}, "template " + name);
}

json LayoutPlacer::Place(const json& placement, const std::string& path) {
    LayoutProps props(placement, path + ": ");
    const std::string use = props.Require<std::string>("use");
    const auto found = _templates.find(use);
    if (found == _templates.end()) props.Fail("use", "unknown template \"" + use + "\"");
    if (std::find(_placing.begin(), _placing.end(), use) != _placing.end())
        props.Fail("use", "template \"" + use + "\" places itself");

    json tree = found->second;
    LayoutProps own(found->second, "template " + use + ": ");
    if (own.Has("use")) own.Fail("use", "a template is a tree of its own, not a placement");
    Values values = Parameters(own);
    for (const auto& [key, value] : Parameters(props)) {
        if (!values.contains(key))
            props.Fail("with", "template \"" + use + "\" has no parameter \"" + key + "\"");
        values[key] = value;
    }
    values["name"] = NameOf(placement, 0);
    tree.erase("with");
    if (const std::string word = Fill(tree, values); !word.empty())
        own.Fail("with", "{" + word + "} is not one of its parameters");

    _placing.push_back(use);
    ExpandInPlace(tree, path);
    _placing.pop_back();

    for (const auto& item : placement.items()) {
        if (item.key() == "use" || item.key() == "with" || item.key() == "overrides") continue;
        if (const std::string problem = Change(tree, item.key(), item.value()); !problem.empty())
            props.Fail(item.key(), problem);
    }
    const json* overrides = props.Take("overrides");
    if (overrides && !overrides->is_object())
        props.Fail("overrides", "expected an object of node names to changes");
    if (overrides)
        for (const auto& [target, changes] : overrides->items()) {
            json* node = Descendant(tree, target);
            if (!node)
                props.Fail("overrides", "template \"" + use + "\" has no node \"" + target + "\"");
            if (!changes.is_object())
                props.Fail("overrides", "\"" + target + "\": expected an object of changes");
            for (const auto& item : changes.items())
                if (const std::string problem = Change(*node, item.key(), item.value());
                    !problem.empty())
                    props.Fail("overrides", "\"" + target + "\": " + problem);
        }
    return tree;
}

}  // namespace lockstep
