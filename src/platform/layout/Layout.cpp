/*
 * Turns layout JSON into checked data and builds node trees from it. Load reads a file, merges its
 * includes and hands the result to Parse, which fills the tables, expands placements, then builds
 * each template and screen once and drops those trees, so that mistakes surface early. What stays
 * is the expanded JSON in Data, shared by copies of the handle; BuildScreens and Instantiate run a
 * fresh Builder over it for the trees that are kept. The palette must be filled before any
 * building, since property readers look colour names up through the Layout, and widget kinds must
 * be registered before Parse.
 */
#include "platform/layout/Layout.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/layout/LayoutPlacement.h"
#include "platform/layout/LayoutProps.h"
#include "platform/layout/Orientation.h"
#include "platform/scene/Node.h"

namespace lockstep {

using nlohmann::json;

struct Layout::Data {
    Vec2 canvas;
    std::map<std::string, Color, std::less<>> palette;
    std::map<std::string, std::string> sprites;
    std::map<std::string, std::string> sounds;
    std::string music;
    // Expanded JSON rather than nodes, so that each BuildScreens call can make new trees.
    std::vector<json> screens;
    std::map<std::string, json, std::less<>> templates;
};

// Builds one screen or template tree, then binds the references its widgets asked for.
class Layout::Builder {
  public:
    Builder(const Layout& layout, bool asTemplate) : _layout(layout), _asTemplate(asTemplate) {}

    // Call this once per Builder: _links is not cleared, so a second call would bind the first
    // tree's links again, through node pointers that may be gone.
    std::unique_ptr<Node> Tree(const json& object, size_t index) {
        auto root = Make(object, "", index);
        for (const LayoutProps::Link& link : _links) {
            // The nearest match wins: with two nodes called "Icon", a widget gets the one below
            // its own node before one elsewhere. The root is compared by name separately, ahead of
            // its descendants.
            Node* target = link.from->FindDescendant(link.target);
            if (!target)
                target =
                    root->Name() == link.target ? root.get() : root->FindDescendant(link.target);
            if (!target)
                throw LayoutError(link.context + ": no node named \"" + link.target + "\"");
            if (const std::string problem = link.bind(*target); !problem.empty())
                throw LayoutError(link.context + ": " + problem);
        }
        return root;
    }

  private:
    // Recursive: makes one node, then its widgets, then its children, and throws at the first
    // fault. `parent` is the path so far, empty for a root; `index` only serves error messages.
    std::unique_ptr<Node> Make(const json& object, const std::string& parent, size_t index) {
        // Names the node in errors until its own name is known: index 2 gives "screen #2" at the
        // top and "Home/#2" below Home.
        const std::string unnamed =
            parent.empty() ? (_asTemplate ? "template #" : "screen #") + std::to_string(index)
                           : parent + "/#" + std::to_string(index);
        if (!object.is_object()) throw LayoutError(unnamed + ": expected an object");
        const std::string name = LayoutProps(object, unnamed + ": ").Require<std::string>("name");
        // Paths join names with '/', so a name holding one would make an error's path ambiguous.
        if (name.empty() || name.find('/') != std::string::npos)
            LayoutProps(object, unnamed + ": ")
                .Fail("name", "expected a non-empty name without '/'");
        const std::string path =
            parent.empty() ? (_asTemplate ? "template " : "") + name : parent + "/" + name;

        auto node = std::make_unique<Node>(name);
        node->FromTemplate = _asTemplate;
        LayoutProps props(object, path + ": ", node.get(), &_layout, &_links);
        // The name was read through another reader, whose record is separate; without this, Finish
        // would refuse "name" as unknown.
        props.Take("name");
        Place(*node, props);
        const json* widgets = ArrayOf(props, "widgets");
        const json* children = ArrayOf(props, "children");
        props.Finish();

        if (widgets)
            for (const json& widget : *widgets) AddWidget(*node, widget, path);
        if (children)
            for (size_t i = 0; i < children->size(); ++i)
                node->AddChild(Make((*children)[i], path, i));
        return node;
    }

    // The keys of a place, each defaulting to `given`'s.
    static Placement ReadPlace(LayoutProps& props, Placement given) {
        // A two-number pos keeps the given z: [10, 20] over a portrait z of 5 gives z 5. Scale
        // works the same way.
        given.Pos = props.Get("pos", given.Pos);
        given.Size = props.Get("size", given.Size);
        if (given.Size.x < 0 || given.Size.y < 0) props.Fail("size", "must not be negative");
        given.Scale = props.Get("scale", given.Scale);
        // Shorthand for anchors from (0, 0) to (1, 1). With both anchor keys refused here, the
        // reads below find nothing and keep these values. When stretch is false, the anchor keys
        // are allowed.
        if (props.Get("stretch", false)) {
            if (props.Has("anchorMin") || props.Has("anchorMax"))
                props.Fail("stretch", "not together with anchorMin or anchorMax");
            given.AnchorMin = {0, 0};
            given.AnchorMax = {1, 1};
        }
        given.AnchorMin = props.Get("anchorMin", given.AnchorMin);
        given.AnchorMax = props.Get("anchorMax", given.AnchorMax);
        return given;
    }

    static void Place(Node& node, LayoutProps& props) {
        // Unless told otherwise, a node has zero size, scale 1 and both anchors at the centre.
        // This must be applied before Turn, which reads the portrait placement back from the node.
        ReadPlace(props, {Vec3{}, Vec2{}, {0.5f, 0.5f}, {0.5f, 0.5f}, Vec3{1, 1, 1}}).ApplyTo(node);
        node.Rotation = props.Get("rot", 0.0f);
        node.SetActive(props.Get("active", true));
        node.Clip = props.Get("clip", false);
        if (const json* turned = props.Take("landscape")) Turn(node, *turned, props);
    }

    // The node's place on the turned canvas: what the block gives, the rest as in portrait.
    static void Turn(Node& node, const json& block, LayoutProps& props) {
        if (!block.is_object()) props.Fail("landscape", "expected an object");
        const Placement portrait = Placement::Of(node);
        // The block has its own reader and its own Finish, so only placement keys pass: "rot",
        // "active" or "clip" inside it is refused as unknown.
        LayoutProps turned(block, props.Where() + "landscape ");
        const Placement landscape = ReadPlace(turned, portrait);
        turned.Finish();
        node.Add<Orientable>(portrait, landscape);
    }

    static const json* ArrayOf(LayoutProps& props, std::string_view key) {
        const json* v = props.Take(key);
        if (v && !v->is_array()) props.Fail(key, "expected an array");
        return v;
    }

    void AddWidget(Node& node, const json& widget, const std::string& path) {
        if (!widget.is_object())
            LayoutProps(json::object(), path + ": ").Fail("widgets", "expected objects");
        // Read ahead of the main reader because the kind is part of that reader's error prefix, as
        // in "Home/Title: label ".
        const std::string kind = LayoutProps(widget, path + ": ").Require<std::string>("kind");
        const KindBuilder* build = FindKind(kind);
        if (!build)
            LayoutProps(widget, path + ": ").Fail("kind", "unknown widget kind \"" + kind + "\"");
        LayoutProps props(widget, path + ": " + kind + " ", &node, &_layout, &_links);
        props.Take("kind");
        (*build)(node, props);
        // Refuses whatever the kind's builder did not read, so a builder must read each key it
        // accepts, even one it then ignores.
        props.Finish();
    }

    const Layout& _layout;
    const bool _asTemplate;
    // Filled by the readers while Make runs, and bound by Tree afterwards.
    std::vector<LayoutProps::Link> _links;
};

namespace {

// An absent key gives an empty table. Only the path's text is checked; the file itself is not
// opened here.
std::map<std::string, std::string> FileTable(LayoutProps& top, std::string_view key) {
    std::map<std::string, std::string> table;
    const json* v = top.Take(key);
    if (!v) return table;
    if (!v->is_object()) top.Fail(key, "expected an object of names to file paths");
    for (const auto& [name, file] : v->items()) {
        if (!file.is_string() || file.get<std::string>().empty())
            top.Fail(key, "\"" + name + "\" needs a file path");
        table.emplace(name, file.get<std::string>());
    }
    return table;
}

// Colours are written out here, never by another name, so the table reads on its own.
std::map<std::string, Color, std::less<>> ColourTable(LayoutProps& top) {
    std::map<std::string, Color, std::less<>> palette;
    const json* v = top.Take("palette");
    if (!v) return palette;
    if (!v->is_object()) top.Fail("palette", "expected an object of names to colours");
    // Made without a layout, so a string value is not looked up as a colour name and fails the [r,
    // g, b, a] check.
    LayoutProps colours(*v, "palette ");
    for (const auto& item : v->items())
        palette.emplace(item.key(), colours.Get(item.key(), Color{}));
    return palette;
}

// Guards the t["name"] reads in Parse: operator[] on a const json must not be given a missing key.
bool IsNamed(const json& tree) {
    return tree.is_object() && tree.contains("name") && tree["name"].is_string();
}

// Returns a reference into the document, or to a static empty array when the key is absent, so the
// result outlives this call.
const json& Trees(LayoutProps& top, std::string_view key) {
    static const json none = json::array();
    const json* v = top.Take(key);
    if (v && !v->is_array()) top.Fail(key, "expected an array of nodes");
    return v ? *v : none;
}

}  // namespace

Layout Layout::Parse(const json& doc) {
    if (!doc.is_object()) throw LayoutError("expected an object at the top");
    auto data = std::make_shared<Data>();
    LayoutProps top(doc, "");
    data->canvas = top.Require<Vec2>("canvas");
    if (data->canvas.x <= 0 || data->canvas.y <= 0) top.Fail("canvas", "must be positive");
    data->palette = ColourTable(top);
    data->sprites = FileTable(top, "sprites");
    data->sounds = FileTable(top, "sounds");
    data->music = top.Get("music", std::string());
    // Trees treats an absent key as an empty list, so absence has to be caught first. An empty
    // "screens" array is accepted.
    if (!top.Has("screens")) top.Fail("screens", "required");
    const json& screens = Trees(top, "screens");
    const json& templates = Trees(top, "templates");
    top.Finish();

    // Every name first, so that a list or a placement may name a template that comes later.
    LayoutPlacer::Templates written;
    for (const json& t : templates) {
        // Skipped for now, not forgiven: the build loop below reaches it and throws, for example
        // "template #1: property "name": required".
        if (!IsNamed(t)) continue;
        const std::string name = t["name"];
        if (!written.emplace(name, t).second)
            throw LayoutError("template " + name + ": property \"name\": duplicate template");
    }
    // Then every placement expanded: what is built is as if each copy had been written out.
    LayoutPlacer placer(written);
    // One placer serves all templates and screens, so its node limit covers their sum.
    for (const json& t : templates)
        if (IsNamed(t)) data->templates.emplace(t["name"], placer.Template(t["name"]));
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::string path = IsNamed(screens[i]) ? screens[i]["name"].get<std::string>()
                                                     : "screen #" + std::to_string(i);
        data->screens.push_back(placer.Expand(screens[i], path));
    }

    Layout layout(data);
    for (size_t i = 0; i < templates.size(); ++i) {
        const json& t = templates[i];
        // Templates are built on their own too, since one that no screen places would otherwise go
        // unchecked until Instantiate.
        Builder(layout, true).Tree(IsNamed(t) ? data->templates.at(t["name"]) : t, i);
    }
    std::set<std::string> screenNames;
    for (size_t i = 0; i < screens.size(); ++i) {
        // Compared by the built node's name, because a screen written as a placement may only get
        // its name through expansion.
        const auto screen = Builder(layout, false).Tree(data->screens[i], i);
        if (!screenNames.insert(screen->Name()).second)
            throw LayoutError(screen->Name() + ": property \"name\": duplicate screen");
    }
    return layout;
}

namespace {
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw LayoutError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw LayoutError(file.string() + ": " + e.what());
    }
}

// "include" names further files (relative to this one) whose screens and templates come after
// this file's own, in the order listed, so each screen or group of screens can have a file.
void MergeIncludes(json& doc, const std::filesystem::path& file) {
    if (!doc.is_object() || !doc.contains("include")) return;
    // Copied because the key is erased next; Parse would refuse "include" as an unknown property.
    const json includes = doc["include"];
    doc.erase("include");
    if (!includes.is_array()) throw LayoutError(file.string() + ": \"include\" must be a list");
    for (const auto& name : includes) {
        if (!name.is_string())
            throw LayoutError(file.string() + ": \"include\" must list file names");
        const auto part = file.parent_path() / name.get<std::string>();
        json fragment = ReadJson(part);
        // Includes do not nest: an "include" key inside a fragment is refused here like other
        // foreign keys.
        for (const auto& [key, value] : fragment.items()) {
            if ((key != "screens" && key != "templates") || !value.is_array())
                throw LayoutError(part.string() +
                                  ": only \"screens\" and \"templates\" lists "
                                  "may be included, not \"" +
                                  key + "\"");
            // A list the main file lacks is created by the first push_back, so a main file may
            // take all its screens from includes.
            for (const auto& node : value) doc[key].push_back(node);
        }
    }
}
}  // namespace

Layout Layout::Load(const std::filesystem::path& file) {
    json doc = ReadJson(file);
    MergeIncludes(doc, file);
    // Only Parse is wrapped: the two calls above already put a file name in their errors, and it
    // would appear twice.
    try {
        return Parse(doc);
    } catch (const LayoutError& e) {
        throw LayoutError(file.string() + ": " + e.what());
    }
}

void Layout::BuildScreens(Node& root) const {
    root.Size = _data->canvas;
    root.Add<CanvasShape>(_data->canvas);
    // Each screen gets its own Builder, so a reference cannot reach into another screen.
    for (size_t i = 0; i < _data->screens.size(); ++i)
        root.AddChild(Builder(*this, false).Tree(_data->screens[i], i));
}

std::unique_ptr<Node> Layout::Instantiate(std::string_view templateName) const {
    const auto it = _data->templates.find(templateName);
    if (it == _data->templates.end())
        throw LayoutError("unknown template \"" + std::string(templateName) + "\"");
    return Builder(*this, true).Tree(it->second, 0);
}

bool Layout::HasTemplate(std::string_view name) const {
    return _data->templates.contains(name);
}
Vec2 Layout::Canvas() const {
    return _data->canvas;
}
// The references returned from here down point into the shared data and stay valid while some copy
// of this Layout lives.
const std::map<std::string, Color, std::less<>>& Layout::Palette() const {
    return _data->palette;
}
const std::map<std::string, std::string>& Layout::Sprites() const {
    return _data->sprites;
}
const std::map<std::string, std::string>& Layout::Sounds() const {
    return _data->sounds;
}
const std::string& Layout::Music() const {
    return _data->music;
}

}  // namespace lockstep
