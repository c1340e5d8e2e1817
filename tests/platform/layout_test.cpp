/*
 * Checks how a JSON layout becomes a tree of nodes with widgets, and how a bad one is refused. The
 * build tests parse a document held as a string, build its screens under a root or instantiate one
 * template, then look nodes up by name or path and compare fields. Placed templates are checked
 * against a second document with the same scene written out, by printing both trees as text. The
 * error tests merge small patches into a good document and compare how the message begins. A
 * widget kind has to be registered before a document that uses it is parsed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/layout/Layout.h"
#include "platform/layout/LayoutProps.h"
#include "platform/scene/PointerTrigger.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace lockstep {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::StartsWith;

// "Fill" appears twice so that the slider's reference must prefer its own descendant; the toggles
// name their parent, which only a search of the whole screen finds.
const char* const kDocument = R"({
  "canvas": [750, 1334],
  "palette": {"Ink": [0.1, 0.2, 0.3, 1], "Clear": [1, 1, 1, 0]},
  "sprites": {"logo": "sprites/logo.svg"},
  "sounds": {"click": "sounds/click.wav"},
  "music": "music/theme.ogg",
  "screens": [
    {"name": "UIHome", "stretch": true,
     "widgets": [{"kind": "screenGroup", "alpha": 0.5, "pointers": false, "interactable": false}],
     "children": [
       {"name": "Fill"},
       {"name": "Logo", "pos": [10, -20], "size": [200, 100], "scale": [2, 3], "rot": 90,
        "anchorMin": [0, 1], "anchorMax": [0, 1], "active": false, "clip": true,
        "widgets": [{"kind": "image", "sprite": "logo", "color": [1, 0, 0, 0.5], "raycast": false},
                    {"kind": "button", "interactable": false}]},
       {"name": "Title", "pos": [0, 100, 5],
        "widgets": [{"kind": "label", "text": "Hello", "size": 48, "color": [0, 0, 1, 1],
                     "align": "left", "wrap": true, "bold": true}]},
       {"name": "Volume",
        "widgets": [{"kind": "slider", "min": 2, "max": 10, "value": 4, "fill": "Fill",
                     "handle": "Knob", "interactable": false}],
        "children": [{"name": "Track", "children": [{"name": "Fill"}]}, {"name": "Knob"}]},
       {"name": "Caption", "widgets": [{"kind": "label", "ellipsis": true, "color": "Ink"}]},
       {"name": "Tabs", "widgets": [{"kind": "toggleGroup", "allowSwitchOff": true}],
        "children": [
          {"name": "A", "widgets": [{"kind": "toggle", "group": "Tabs", "graphic": "MarkA"}],
           "children": [{"name": "MarkA"}]},
          {"name": "B", "widgets": [{"kind": "toggle", "on": true, "group": "Tabs",
                                     "interactable": false, "graphic": "MarkB"}],
           "children": [{"name": "MarkB", "active": false}]}]},
       {"name": "Name",
        "widgets": [{"kind": "input", "text": "Typed", "placeholder": "Hint", "limit": 12}],
        "children": [{"name": "Typed", "widgets": [{"kind": "label"}]},
                     {"name": "Hint", "widgets": [{"kind": "label", "text": "Your name"}]}]},
       {"name": "Levels",
        "widgets": [{"kind": "scroll", "content": "Content", "deceleration": 0.5},
                    {"kind": "list", "row": "Row", "rowHeight": 80, "spacing": 4}],
        "children": [{"name": "Content", "widgets": [
          {"kind": "grid", "cell": [60, 70], "spacing": [2, 3], "columns": 4}]}]},
       {"name": "Hotspot", "widgets": [{"kind": "pointerTrigger"}]}
     ]},
    {"name": "UIDialog", "stretch": true}
  ],
  "templates": [
    {"name": "Row", "size": [700, 80],
     "widgets": [{"kind": "image", "color": "Clear"}],
     "children": [{"name": "Caption", "widgets": [{"kind": "label", "text": "Level"}]}]}
  ]
})";

// Parses the document afresh on each call, so a test never sees a Layout that another has used. A
// fault in the document throws and fails the calling test.
Layout Sample() {
    return Layout::Parse(json::parse(kDocument));
}

// Takes direct children only, in stored order, which is what lets a test check file order.
std::vector<std::string> ChildNames(const Node& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children()) names.push_back(child->Name());
    return names;
}

TEST(Layout, BuildsScreensInFileOrderWithTheirTransforms) {
    const Layout layout = Sample();
    // A bare root is enough: building needs no engine or scene.
    Node root("Root");
    layout.BuildScreens(root);
    // Building also sizes the root to the canvas. The stretched screen below depends on it: with
    // anchors (0, 0) to (1, 1) and no size of its own it comes out at 750 by 1334.
    EXPECT_EQ(root.Size, (Vec2{750, 1334}));
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"UIHome", "UIDialog"}));
    const Node& home = *root.Child(0);
    EXPECT_EQ(ChildNames(home),
              (std::vector<std::string>{"Fill", "Logo", "Title", "Volume", "Caption", "Tabs",
                                        "Name", "Levels", "Hotspot"}));
    EXPECT_EQ(home.AnchorMin, (Vec2{0, 0}));
    EXPECT_EQ(home.AnchorMax, (Vec2{1, 1}));
    EXPECT_EQ(home.RectSize(), (Vec2{750, 1334}));
    EXPECT_FALSE(home.FromTemplate);

    const Node& logo = *home.Find("Logo");
    // Two numbers for pos leave z at 0, and two for scale leave it at 1; Title below gives three
    // for pos and gets z = 5. Find reaches Logo although it is inactive.
    EXPECT_EQ(logo.LocalPosition, (Vec3{10, -20, 0}));
    EXPECT_EQ(logo.Size, (Vec2{200, 100}));
    EXPECT_EQ(logo.LocalScale, (Vec3{2, 3, 1}));
    EXPECT_EQ(logo.Rotation, 90);
    EXPECT_EQ(logo.AnchorMin, (Vec2{0, 1}));
    EXPECT_EQ(logo.AnchorMax, (Vec2{0, 1}));
    EXPECT_FALSE(logo.ActiveSelf());
    EXPECT_TRUE(logo.Clip);
    EXPECT_EQ(home.Find("Title")->LocalPosition, (Vec3{0, 100, 5}));

    EXPECT_EQ(layout.Canvas(), (Vec2{750, 1334}));
    EXPECT_EQ(layout.Palette().at("Ink"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(layout.Sprites().at("logo"), "sprites/logo.svg");
    EXPECT_EQ(layout.Sounds().at("click"), "sounds/click.wav");
    EXPECT_EQ(layout.Music(), "music/theme.ogg");
}

TEST(Layout, SetsWidgetValuesInOrderAndResolvesReferences) {
    const Layout layout = Sample();
    Node root("Root");
    layout.BuildScreens(root);
    const Node& home = *root.Child(0);

    const auto* group = home.Get<ScreenGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha, 0.5f);
    EXPECT_FALSE(group->BlocksPointers);
    EXPECT_FALSE(group->Interactable);

    const Node& logo = *home.Find("Logo");
    // Components keep the order of the widgets array, so the image, written first, is at index 0.
    // Asserting the count stops the test before that index is used on an empty list.
    ASSERT_EQ(logo.Components().size(), 2u);
    const auto* image = dynamic_cast<const Image*>(logo.Components()[0].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Sprite, "logo");
    EXPECT_EQ(image->Tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(image->Raycast);
    EXPECT_FALSE(logo.Get<Button>()->Interactable);

    const auto* title = home.Find("Title")->Get<Label>();
    EXPECT_EQ(title->GetText(), "Hello");
    // A label's size is its font size; the size of the node is a separate property.
    EXPECT_EQ(title->FontSize, 48);
    EXPECT_EQ(title->Tint, (Color{0, 0, 1, 1}));
    EXPECT_EQ(title->Align, TextAlign::Left);
    EXPECT_TRUE(title->Wrap);
    EXPECT_FALSE(title->Ellipsis);
    EXPECT_TRUE(title->Bold);
    const auto* caption = home.Find("Caption")->Get<Label>();
    EXPECT_TRUE(caption->Ellipsis);
    // The palette name Ink has been turned into its numbers, so the label holds a plain colour.
    EXPECT_EQ(caption->Tint, (Color{0.1f, 0.2f, 0.3f, 1}));

    const auto* slider = home.Find("Volume")->Get<Slider>();
    EXPECT_EQ(slider->MinValue, 2);
    EXPECT_EQ(slider->MaxValue, 10);
    // 4 lies inside the range 2 to 10 and so must come through as written.
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_FALSE(slider->Interactable);
    // The first Fill in file order is a direct child of the screen; the expected one is two levels
    // below the slider. Knob needs no such choice, as the name occurs once.
    EXPECT_EQ(slider->Fill, home.Find("Volume/Track/Fill"));
    EXPECT_EQ(slider->Handle, home.Find("Volume/Knob"));

    const auto* tabs = home.Find("Tabs")->Get<ToggleGroup>();
    const auto* a = home.Find("Tabs/A")->Get<Toggle>();
    const auto* b = home.Find("Tabs/B")->Get<Toggle>();
    EXPECT_TRUE(tabs->AllowSwitchOff);
    // Both toggles name Tabs, which is above them and not below, and both must get the same group
    // object.
    EXPECT_EQ(a->Group(), tabs);
    EXPECT_EQ(b->Group(), tabs);
    EXPECT_FALSE(a->IsOn());
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(a->Interactable);
    EXPECT_FALSE(b->Interactable);
    // Each graphic shows whether its toggle is on, whatever the layout said of the node.
    EXPECT_EQ(a->Graphic(), home.Find("Tabs/MarkA"));
    // A is off and so hides its mark; MarkB was written as inactive, yet shows because B is on.
    // The path Tabs/MarkA used above leaves out A, so a step in a path can match a node deeper
    // than a direct child.
    EXPECT_FALSE(a->Graphic()->ActiveSelf());
    EXPECT_TRUE(b->Graphic()->ActiveSelf());

    const auto* field = home.Find("Name")->Get<InputField>();
    // The document names nodes, while the field holds the labels found on them. A node without a
    // label is refused, as one of the error cases shows.
    EXPECT_EQ(field->TextLabel, home.Find("Name/Typed")->Get<Label>());
    EXPECT_EQ(field->Placeholder, home.Find("Name/Hint")->Get<Label>());
    EXPECT_EQ(field->CharacterLimit, 12u);

    const Node& levels = *home.Find("Levels");
    // Scroll and list sit on the same node, and Get picks each by its type.
    EXPECT_EQ(levels.Get<ScrollView>()->Content, home.Find("Levels/Content"));
    EXPECT_EQ(levels.Get<ScrollView>()->DecelerationRate, 0.5f);
    const auto* list = levels.Get<RecyclingList>();
    EXPECT_EQ(list->RowHeight, 80);
    EXPECT_EQ(list->Spacing, 4);
    const auto* grid = home.Find("Levels/Content")->Get<GridLayout>();
    EXPECT_EQ(grid->CellSize, (Vec2{60, 70}));
    EXPECT_EQ(grid->Spacing, (Vec2{2, 3}));
    EXPECT_EQ(grid->ColumnCount, 4);
    // A kind written without any properties still has to add its component.
    EXPECT_NE(home.Find("Hotspot")->Get<PointerTrigger>(), nullptr);
}

TEST(Layout, TemplatesInstantiateAsNewFromTemplateSubtrees) {
    const Layout layout = Sample();
    EXPECT_TRUE(layout.HasTemplate("Row"));
    // UIHome is a screen; the names of screens and of templates are kept apart.
    EXPECT_FALSE(layout.HasTemplate("UIHome"));
    const auto first = layout.Instantiate("Row");
    const auto second = layout.Instantiate("Row");
    ASSERT_NE(first, nullptr);
    // Each call gives a separate tree, so changing one row cannot change another.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Name(), "Row");
    EXPECT_EQ(first->Size, (Vec2{700, 80}));
    const Node* caption = first->Find("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Get<Label>()->GetText(), "Level");
    // Clear is a palette name; palette colours work in templates as they do in screens.
    EXPECT_EQ(first->Get<Image>()->Tint, (Color{1, 1, 1, 0}));
    EXPECT_TRUE(first->FromTemplate);
    // The flag is set below the root of the template too, not only on it.
    EXPECT_TRUE(caption->FromTemplate);
    EXPECT_THROW(layout.Instantiate("Nope"), LayoutError);
}

TEST(Layout, ListRowsComeFromTheirTemplateEvenAfterTheLayoutIsGone) {
    Node root("Root");
    // The temporary Layout dies at the end of this statement, so whatever MakeRow needs must be
    // kept alive by the list or by something it holds.
    Sample().BuildScreens(root);
    const auto* list = root.Find("UIHome/Levels")->Get<RecyclingList>();
    // A list whose row maker is unset stops the test here, before the call below.
    ASSERT_TRUE(list->MakeRow);
    const auto row = list->MakeRow();
    EXPECT_EQ(row->Name(), "Row");
    EXPECT_TRUE(row->FromTemplate);
    EXPECT_NE(row->Find("Caption"), nullptr);
}

// Three tools from one template: parameters in names, references and sprites, the root's own
// changes, overrides below it, and a template that places another, passing its parameters on. The
// same scene written out follows; both must build alike, node for node.
const char* const kPlaced = R"({
  "canvas": [750, 1334],
  "palette": {"Ink": [0.1, 0.2, 0.3, 1]},
  "sprites": {"wall": "wall.svg", "road": "road.svg", "erase": "erase.svg"},
  "screens": [
    {"name": "Editor", "children": [
      {"name": "Tools", "widgets": [{"kind": "toggleGroup"}], "children": [
        {"use": "Tool", "name": "EraseToggle", "pos": [-80, 0],
         "with": {"Tool": "Erase", "Swatch": "erase"}, "toggle": {"group": "Tools", "on": true},
         "overrides": {"EraseSwatch": {"image": {"color": "Ink"},
                                       "children": [{"name": "EraseMark", "rot": 90}]}}},
        {"use": "Tool", "name": "WallToggle", "with": {"Tool": "Wall", "Swatch": "wall"},
         "toggle": {"group": "Tools"}, "overrides": {"Caption": {"label": {"text": "Wall"}}}},
        {"use": "Tool", "pos": [80, 0], "toggle": {"group": "Tools"}}]},
      {"use": "Close", "active": false}]}
  ],
  "templates": [
    {"name": "Tool", "with": {"Tool": "Road", "Swatch": "road"}, "size": [78, 110],
     "widgets": [{"kind": "toggle", "graphic": "{Tool}Ring"}],
     "children": [
       {"name": "{Tool}Ring", "widgets": [{"kind": "image"}]},
       {"name": "{Tool}Swatch", "pos": [0, 17],
        "widgets": [{"kind": "image", "sprite": "{Swatch}", "raycast": false}]},
       {"name": "Caption", "widgets": [{"kind": "label", "size": 20}]}]},
    {"name": "Close", "with": {"Glyph": "erase"}, "size": [80, 80], "widgets": [{"kind": "button"}],
     "children": [{"use": "Icon", "name": "{name}Icon", "with": {"Sprite": "{Glyph}"},
                   "overrides": {"{name}IconShadow": {"pos": [2, -2]}}}]},
    {"name": "Icon", "with": {"Sprite": "road"}, "size": [52, 52],
     "widgets": [{"kind": "image", "sprite": "{Sprite}"}], "children": [{"name": "{name}Shadow"}]}
  ]
})";

// The expansion of kPlaced by hand, so a change to one needs the same change in the other. The
// third tool passes no parameters and no name: the defaults give RoadRing and the road sprite, and
// the node is called Tool. In Close, {name}Icon becomes CloseIcon, and that name in turn fills
// {name}Shadow inside Icon, giving CloseIconShadow, the node the override moves to (2, -2). Ink is
// written as its numbers. The templates are written out as well, because the test also compares
// each one instantiated on its own.
const char* const kWrittenOut = R"({
  "canvas": [750, 1334],
  "sprites": {"wall": "wall.svg", "road": "road.svg", "erase": "erase.svg"},
  "screens": [
    {"name": "Editor", "children": [
      {"name": "Tools", "widgets": [{"kind": "toggleGroup"}], "children": [
        {"name": "EraseToggle", "pos": [-80, 0], "size": [78, 110],
         "widgets": [{"kind": "toggle", "graphic": "EraseRing", "group": "Tools", "on": true}],
         "children": [
           {"name": "EraseRing", "widgets": [{"kind": "image"}]},
           {"name": "EraseSwatch", "pos": [0, 17],
            "widgets": [{"kind": "image", "sprite": "erase", "raycast": false,
                         "color": [0.1, 0.2, 0.3, 1]}],
            "children": [{"name": "EraseMark", "rot": 90}]},
           {"name": "Caption", "widgets": [{"kind": "label", "size": 20}]}]},
        {"name": "WallToggle", "size": [78, 110],
         "widgets": [{"kind": "toggle", "graphic": "WallRing", "group": "Tools"}],
         "children": [
           {"name": "WallRing", "widgets": [{"kind": "image"}]},
           {"name": "WallSwatch", "pos": [0, 17],
            "widgets": [{"kind": "image", "sprite": "wall", "raycast": false}]},
           {"name": "Caption", "widgets": [{"kind": "label", "size": 20, "text": "Wall"}]}]},
        {"name": "Tool", "pos": [80, 0], "size": [78, 110],
         "widgets": [{"kind": "toggle", "graphic": "RoadRing", "group": "Tools"}],
         "children": [
           {"name": "RoadRing", "widgets": [{"kind": "image"}]},
           {"name": "RoadSwatch", "pos": [0, 17],
            "widgets": [{"kind": "image", "sprite": "road", "raycast": false}]},
           {"name": "Caption", "widgets": [{"kind": "label", "size": 20}]}]}]},
      {"name": "Close", "active": false, "size": [80, 80], "widgets": [{"kind": "button"}],
       "children": [{"name": "CloseIcon", "size": [52, 52],
                     "widgets": [{"kind": "image", "sprite": "erase"}],
                     "children": [{"name": "CloseIconShadow", "pos": [2, -2]}]}]}]}
  ],
  "templates": [
    {"name": "Tool", "size": [78, 110], "widgets": [{"kind": "toggle", "graphic": "RoadRing"}],
     "children": [
       {"name": "RoadRing", "widgets": [{"kind": "image"}]},
       {"name": "RoadSwatch", "pos": [0, 17],
        "widgets": [{"kind": "image", "sprite": "road", "raycast": false}]},
       {"name": "Caption", "widgets": [{"kind": "label", "size": 20}]}]},
    {"name": "Close", "size": [80, 80], "widgets": [{"kind": "button"}],
     "children": [{"name": "CloseIcon", "size": [52, 52],
                   "widgets": [{"kind": "image", "sprite": "erase"}],
                   "children": [{"name": "CloseIconShadow", "pos": [2, -2]}]}]},
    {"name": "Icon", "size": [52, 52], "widgets": [{"kind": "image", "sprite": "road"}],
     "children": [{"name": "IconShadow"}]}
  ]
})";

// The dash keeps a missing reference visible in the outline: a toggle that lost its graphic prints
// differently from one that has it.
std::string Named(const Node* node) {
    return node ? node->Name() : "-";
}

// The node and its subtree with every property the kinds above set, one node a line.
std::string Outline(const Node& node, const std::string& indent = "") {
    std::ostringstream out;
    // Prints each argument followed by a space, from left to right, whatever their types. The
    // space after each value keeps neighbours such as 1 and 10 from running together.
    const auto v = [&out](auto... n) { ((out << n << ' '), ...); };
    out << indent << node.Name() << ": ";
    // The outline is compared as plain text, so it notices only what is printed here and in the
    // loop below. A property that the two documents newly rely on has to be added, or a difference
    // in it will go unseen.
    v(node.LocalPosition.x, node.LocalPosition.y, node.Size.x, node.Size.y, node.Rotation,
      node.ActiveSelf(), node.FromTemplate);
    // Components print in stored order, so two nodes with the same widgets in a different order do
    // not match. A component of a type not tested for below prints nothing.
    for (const auto& c : node.Components()) {
        if (const auto* i = dynamic_cast<const Image*>(c.get()))
            v("image", i->Sprite, i->Tint.r, i->Tint.g, i->Tint.b, i->Tint.a, i->Raycast);
        if (const auto* l = dynamic_cast<const Label*>(c.get()))
            v("label", l->GetText(), l->FontSize);
        // References print as names and counts, since the two trees hold different objects and
        // their addresses could never match. The group shows as the number of its toggles, 3 for
        // the tools, or 0 for a toggle without a group, as when Tool is instantiated alone.
        if (const auto* t = dynamic_cast<const Toggle*>(c.get()))
            v("toggle", t->IsOn(), Named(t->Graphic()),
              t->Group() ? t->Group()->Toggles().size() : 0);
        if (dynamic_cast<const Button*>(c.get())) v("button");
        if (dynamic_cast<const ToggleGroup*>(c.get())) v("group");
    }
    out << '\n';
    // Each level adds two spaces, so the text also records who is whose child: the same names at
    // another depth give another outline.
    for (const auto& child : node.Children()) out << Outline(*child, indent + "  ");
    return out.str();
}

TEST(Layout, APlacedTemplateBuildsAsTheTreeWrittenOut) {
    const Layout placed = Layout::Parse(json::parse(kPlaced));
    const Layout written = Layout::Parse(json::parse(kWrittenOut));
    Node placedRoot("Root");
    Node writtenRoot("Root");
    placed.BuildScreens(placedRoot);
    written.BuildScreens(writtenRoot);
    // The template flag is part of the outline, so a node placed in a screen must carry the same
    // flag as one written there directly. Comparing whole strings makes an extra, missing or
    // reordered node fail as well.
    EXPECT_EQ(Outline(placedRoot), Outline(writtenRoot));
    // With no placement to pass values, each parameter takes its default and {name} is the
    // template's own name, so Tool gives RoadRing and Icon gives IconShadow.
    for (const char* name : {"Tool", "Close", "Icon"})
        EXPECT_EQ(Outline(*placed.Instantiate(name)), Outline(*written.Instantiate(name))) << name;

    // The outline is only as good as what it shows.
    const auto* erase = placedRoot.Find("Editor/Tools/EraseToggle")->Get<Toggle>();
    // Checked directly, because two trees that are wrong in the same way would still print alike.
    // The template sets only the graphic of its toggle; on and group come from the placement.
    EXPECT_TRUE(erase->IsOn());
    EXPECT_EQ(erase->Graphic(), placedRoot.Find("Editor/Tools/EraseToggle/EraseRing"));
    // All three tools join one group: EraseToggle, WallToggle and the one without a name of its
    // own.
    EXPECT_EQ(erase->Group()->Toggles().size(), 3u);
    // The Tool template has no EraseMark. The override adds it as a child of the swatch, and its
    // key there is the name after the parameter is filled in, EraseSwatch.
    EXPECT_NE(placedRoot.Find("Editor/Tools/EraseToggle/EraseSwatch/EraseMark"), nullptr);
}

// Counts creations, to show that building leaves the lifecycle to the scene.
struct Probe : Component {
    void OnCreate() override { ++Created; }
    // Shared by all probes in the process, so a test that counts must set it to zero first.
    static inline int Created = 0;
    std::string Tag;
};

TEST(Layout, RegisteredKindsReadTheirPropertiesAndBuildingRunsNoLifecycle) {
    // The reader is given the node and the properties of one widget, and adds the component
    // itself. Registration goes through a static call, not through one Layout, and comes before
    // the parse because an unknown kind is refused there.
    Layout::RegisterKind("probe", [](Node& node, LayoutProps& props) {
        node.Add<Probe>().Tag = props.Require<std::string>("tag");
    });
    Probe::Created = 0;
    const auto layout = Layout::Parse(json::parse(R"({"canvas": [750, 1334], "screens": [
        {"name": "S", "widgets": [{"kind": "probe", "tag": "hello"}]}]})"));
    // This root belongs to no scene. Its probe gets its tag all the same, since the reader sets it
    // during the build and not in OnCreate.
    Node loose("Root");
    layout.BuildScreens(loose);
    EXPECT_EQ(loose.Find("S")->Get<Probe>()->Tag, "hello");

    Engine engine;
    layout.BuildScreens(engine.GetScene().Root());
    // Two probes exist by now, one under the loose root and one in the scene, and neither has been
    // created. The frame then creates only the one in the scene, which is why the count goes to 1
    // and not to 2.
    EXPECT_EQ(Probe::Created, 0);
    engine.Frame(0);
    EXPECT_EQ(Probe::Created, 1);

    // The reader asks for tag and never for extra, and Parse alone refuses the document. A
    // registered kind thus gets the check for unknown properties without code of its own, and a
    // misspelt property is found before anything is built.
    EXPECT_THROW(Layout::Parse(json::parse(R"({"canvas": [750, 1334], "screens": [
        {"name": "S", "widgets": [{"kind": "probe", "tag": "a", "extra": 1}]}]})")),
                 LayoutError);
}

// One fault to provoke. The patch is itself JSON, and it should break one thing only, so that the
// message can be tied to it.
struct BadCase {
    const char* patch;    // merged into a good document
    const char* context;  // how the message must begin
};

// Turns the outcome into text so that a table of cases can be compared in one line. Only
// LayoutError is caught; an exception of another type escapes and fails the test, which holds
// Parse to reporting faults in a document as LayoutError.
std::string ErrorOf(const json& doc) {
    try {
        Layout::Parse(doc);
    } catch (const LayoutError& e) {
        return e.what();
    }
    // No expected context begins like this, so a bad document that is accepted fails its case with
    // a readable result.
    return "(accepted)";
}

TEST(Layout, RefusesBadDocumentsNamingTheNodeAndProperty) {
    // A merge patch goes key by key through objects but replaces arrays whole. A patch that gives
    // screens therefore drops the screen here but keeps the template Row, which lets such a patch
    // place Row without defining it. In the palette, adding Text leaves Ink in place. A null
    // removes the key, so the case with null for screens tests a document that has none.
    const json good = json::parse(R"({"canvas": [750, 1334], "palette": {"Ink": [0, 0, 0, 1]},
        "sprites": {"logo": "logo.svg"},
        "screens": [{"name": "S"}], "templates": [{"name": "Row"}]})");
    // A message first says where: names joined by slashes from the screen down, as in S/T, with
    // "template" in front for a template. A node without a usable name goes by its index from
    // zero, so the second child is S/#1. A placement without a name goes by its template's, hence
    // S/Row; one named R is S/R. The widget kind follows when a widget is at fault, then the
    // property. Colour components count from zero too: [1, 0, 2, 1] fails at component 2, whose
    // value is 2.
    const BadCase cases[] = {
        {R"({"screens": [{"name": "S", "children": [{"name": "T", "widgets": [{"kind": "lable"}]}]}]})",
         R"(S/T: property "kind": unknown widget kind "lable")"},
        {R"({"screens": [{"name": "S", "children": [{"name": "T", "widgets": [{"text": "a"}]}]}]})",
         R"(S/T: property "kind": required)"},
        {R"({"screens": [{"name": "S", "children": [{"name": "A"}, {"pos": [0, 0]}]}]})",
         R"(S/#1: property "name": required)"},
        {R"({"screens": [{"name": "S", "children": [{"name": ""}]}]})", R"(S/#0: property "name")"},
        {R"({"screens": [{"stretch": true}]})", R"(screen #0: property "name": required)"},
        {R"({"screens": [{"name": "S", "children": [{"name": "T", "colour": [1, 1, 1, 1]}]}]})",
         R"(S/T: property "colour": unknown property)"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "label", "colour": [1, 1, 1, 1]}]}]})",
         R"(S: label property "colour": unknown property)"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "label", "color": [1, 0, 2, 1]}]}]})",
         R"(S: label property "color": component 2 is 2, outside 0..1)"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "image", "color": [1, 1, 1]}]}]})",
         R"(S: image property "color": expected [r, g, b, a])"},
        {R"({"screens": [{"name": "S", "children": [{"name": "T", "widgets": [
                          {"kind": "label", "color": "Inky"}]}]}]})",
         R"(S/T: label property "color": unknown colour "Inky")"},
        {R"({"templates": [{"name": "Row", "widgets": [{"kind": "image", "color": "ink"}]}]})",
         R"(template Row: image property "color": unknown colour "ink")"},
        {R"({"palette": {"Ink": [0, 0, 2, 1]}})",
         R"(palette property "Ink": component 2 is 2, outside 0..1)"},
        {R"({"palette": {"Ink": [0, 0, 0, 1], "Text": "Ink"}})",
         R"(palette property "Text": expected [r, g, b, a])"},
        {R"({"palette": [[0, 0, 0, 1]]})", R"(property "palette": expected an object)"},
        {R"({"screens": [{"name": "S", "pos": [1]}]})", R"(S: property "pos": expected [x, y] or)"},
        {R"({"screens": [{"name": "S", "pos": [1, 2, 3, 4]}]})", R"(S: property "pos")"},
        {R"({"screens": [{"name": "S", "anchorMin": [0, "1"]}]})", R"(S: property "anchorMin")"},
        {R"({"screens": [{"name": "S", "size": [-1, 5]}]})", R"(S: property "size": must not be)"},
        {R"({"screens": [{"name": "S", "active": 1}]})", R"(S: property "active": expected true)"},
        {R"({"screens": [{"name": "S", "children": {"name": "T"}}]})", R"(S: property "children")"},
        {R"({"screens": [{"name": "S", "stretch": true, "anchorMin": [0, 0]}]})",
         R"(S: property "stretch")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "label", "align": "middle"}]}]})",
         R"(S: label property "align": unknown name "middle")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "label", "wrap": true,
                                                     "ellipsis": true}]}]})",
         R"(S: label property "ellipsis": a wrapped label is never cut)"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "toggle", "graphic": "Mark"}]}]})",
         R"(S: toggle property "graphic": no node named "Mark")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "grid", "columns": 1.5}]}]})",
         R"(S: grid property "columns")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "image", "sprite": "logi"}]}]})",
         R"(S: image property "sprite": unknown sprite "logi")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "list", "row": "Rov"}]}]})",
         R"(S: list property "row": unknown template "Rov")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "slider", "fill": "Nope"}]}]})",
         R"(S: slider property "fill": no node named "Nope")"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "scroll"}]}]})",
         R"(S: scroll property "content": required)"},
        {R"({"screens": [{"name": "S", "widgets": [{"kind": "input", "text": "T"}],
                          "children": [{"name": "T"}]}]})",
         R"(S: input property "text": node "T" has no label)"},
        {R"({"screens": [{"name": "S", "children": [{"name": "T", "widgets": [
                          {"kind": "toggle", "group": "S"}]}]}]})",
         R"(S/T: toggle property "group": node "S" has no toggle group)"},
        {R"({"templates": [{"name": "Block", "children": [{"name": "Arrow", "widgets": [
                          {"kind": "image", "color": [0, 0, 0, 1.5]}]}]}]})",
         R"(template Block/Arrow: image property "color")"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Tool"}]}]})",
         R"(S/Tool: property "use": unknown template "Tool")"},
        {R"({"templates": [{"name": "Row", "children": [{"name": "A", "children": [
                          {"use": "Row"}]}]}]})",
         R"(template Row/A/Row: property "use": template "Row" places itself)"},
        {R"({"templates": [{"name": "Row"}, {"name": "Wide", "use": "Row"}]})",
         R"(template Wide: property "use": a template is a tree of its own)"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Row", "with": {"Part": "A"}}]}]})",
         R"(S/Row: property "with": template "Row" has no parameter "Part")"},
        {R"({"templates": [{"name": "Row", "with": {"Part": "A"},
                            "children": [{"name": "{Prat}Icon"}]}]})",
         R"(template Row: property "with": {Prat} is not one of its parameters)"},
        {R"({"templates": [{"name": "Row", "with": {"Part": 1}}]})",
         R"(template Row: property "with": "Part" needs a string)"},
        {R"({"templates": [{"name": "Row", "with": {"name": "A"}}]})",
         R"(template Row: property "with": {name} is always the placement's name)"},
        {R"({"screens": [{"name": "S", "children": [
                          {"use": "Row", "overrides": {"Nope": {"pos": [1, 2]}}}]}]})",
         R"(S/Row: property "overrides": template "Row" has no node "Nope")"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Row", "name": "R",
                          "overrides": {"Caption": {"label": 3}}}]}],
             "templates": [{"name": "Row", "children": [
                          {"name": "Caption", "widgets": [{"kind": "label"}]}]}]})",
         R"(S/R: property "overrides": "Caption": expected an object of the label widget's)"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Row", "image": {"color": "Ink"}}]}],
             "templates": [{"name": "Row", "widgets": [{"kind": "image"}, {"kind": "image"}]}]})",
         R"(S/Row: property "image": more than one "image" widget to change)"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Row", "name": "R",
                          "overrides": {"Caption": {"label": {"size": -1}}}}]}],
             "templates": [{"name": "Row", "children": [
                          {"name": "Caption", "widgets": [{"kind": "label"}]}]}]})",
         R"(S/R/Caption: label property "size": must be positive)"},
        {R"({"screens": [{"name": "S", "children": [{"use": "Row", "colour": "Ink"}]}]})",
         R"(S/Row: property "colour": unknown property)"},
        {R"({"screens": [{"name": "S"}, {"name": "S"}]})", R"(S: property "name": duplicate)"},
        {R"({"templates": [{"name": "Row"}, {"name": "Row"}]})",
         R"(template Row: property "name": duplicate)"},
        {R"({"canvas": [750]})", R"(property "canvas": expected [x, y])"},
        {R"({"screen": []})", R"(property "screen": unknown property)"},
        {R"({"screens": null})", R"(property "screens": required)"},
        {R"({"sounds": {"click": 3}})", R"(property "sounds")"},
    };
    for (const BadCase& c : cases) {
        // The patch changes the document in place, so each case starts from its own copy.
        json doc = good;
        doc.merge_patch(json::parse(c.patch));
        // Only the beginning has to match, so a case can pin the place and the property and leave
        // the rest of the wording free. The patch is printed on failure, as the cases have no
        // names.
        EXPECT_THAT(ErrorOf(doc), StartsWith(c.context)) << c.patch;
    }
}

// Writes into the test framework's temporary directory and replaces a file of the same name, so a
// repeated run starts from the same text.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the path is returned.
    std::ofstream(path) << text;
    return path;
}

TEST(Layout, LoadNamesTheFileInEveryError) {
    // One file for each stage at which loading can fail: it does not exist, its JSON breaks off in
    // the middle, or the JSON is sound but the layout is not. The order matters, as the last check
    // below picks the third by index.
    const std::vector<std::filesystem::path> files{
        std::filesystem::path(testing::TempDir()) / "missing-layout.json",
        WriteFile("broken-layout.json", "{\"canvas\": [750, "),
        WriteFile("bad-layout.json", R"({"canvas": [750, 1334], "screens": [{"name": 1}]})"),
    };
    for (const auto& file : files) {
        try {
            // All three faults must arrive as LayoutError; an error of the file system or the JSON
            // library that got through unchanged would escape the catch and fail the test.
            Layout::Load(file);
            ADD_FAILURE() << file << " accepted";
        } catch (const LayoutError& e) {
            // The path must appear just as it was passed in, followed by a colon and a space, with
            // the message proper after it.
            EXPECT_THAT(e.what(), StartsWith(file.string() + ": "));
        }
    }
    try {
        Layout::Load(files[2]);
    } catch (const LayoutError& e) {
        // Putting the file name in front must not cost the rest of the message. The name is a
        // number here and cannot be used, so the screen goes by its index. If nothing were thrown,
        // the loop above would already have recorded the failure.
        EXPECT_THAT(e.what(), HasSubstr(R"(screen #0: property "name": expected a string)"));
    }
}

}  // namespace
}  // namespace lockstep
