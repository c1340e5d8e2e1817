// A reader over one JSON object of the layout (the file's top level, a node or a widget): typed
// values with defaults, required values, references to other nodes by name, and a record of the
// keys read so that any other key can be refused. Every error names the node and the property.
#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Math.h"
#include "platform/scene/Node.h"

namespace lockstep {

class Layout;

class LayoutProps {
  public:
    // A reference a builder asked for; the loader binds it once the whole subtree is built, so
    // that it may name a node that comes later in the file.
    struct Link {
        std::string context;  // how an error about it begins
        std::string target;
        Node* from;
        std::function<std::string(Node&)> bind;  // an error text, empty when the node suits
    };
    enum class Need { Optional, Required };

    // `where` is how errors begin ("UIHome/Title: label "). The node, layout and links are absent
    // when reading the file's top level.
    LayoutProps(const nlohmann::json& object, std::string where, Node* node = nullptr,
                const Layout* layout = nullptr, std::vector<Link>* links = nullptr);

    bool Has(std::string_view key) const { return _object.contains(key); }
    // Numbers (float, int), bool, std::string, Vec2 as [x, y], Vec3 as [x, y] or [x, y, z] (a
    // missing z is the fallback's) and Color as [r, g, b, a] with components from 0 to 1, or as
    // the name of a colour of the layout's palette.
    template <class T>
    T Get(std::string_view key, T fallback);
    template <class T>
    T Require(std::string_view key) {
        if (!Has(key)) Fail(key, "required");
        return Get<T>(key, T{});
    }
    // An enum by its name in the file.
    template <class E>
    E Choose(std::string_view key, E fallback,
             std::initializer_list<std::pair<std::string_view, E>> names) {
        std::vector<std::string_view> spelled;
        for (const auto& n : names) spelled.push_back(n.first);
        const size_t i = ChoiceIndex(key, spelled);
        return i < names.size() ? names.begin()[i].second : fallback;
    }

    // The node named by the string property `key`: first among this node's descendants, then
    // anywhere in the subtree being built.
    void Reference(std::string_view key, Need need, std::function<void(Node&)> bind);
    // The same for the component T on that node; `what` names T when the node has none.
    template <class T>
    void Reference(std::string_view key, Need need, std::string_view what,
                   std::function<void(T&)> bind) {
        Defer(key, need, [what = std::string(what), bind = std::move(bind)](Node& node) {
            T* component = node.Get<T>();
            if (!component) return "node \"" + node.Name() + "\" has no " + what;
            bind(*component);
            return std::string();
        });
    }

    // The raw value, marked as read; null when absent.
    const nlohmann::json* Take(std::string_view key);
    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const;
    // Refuses the first key nobody read.
    void Finish() const;

    const Layout& GetLayout() const { return *_layout; }
    // How this reader's errors begin.
    const std::string& Where() const { return _where; }

  private:
    std::string Context(std::string_view key) const;
    Color Named(std::string_view key, const std::string& name) const;
    // The index of the name the value spells; names.size() when the key is absent.
    size_t ChoiceIndex(std::string_view key, const std::vector<std::string_view>& names);
    void Defer(std::string_view key, Need need, std::function<std::string(Node&)> bind);

    const nlohmann::json& _object;
    std::string _where;
    Node* _node;
    const Layout* _layout;
    std::vector<Link>* _links;
    std::set<std::string, std::less<>> _read;
};

}  // namespace lockstep
