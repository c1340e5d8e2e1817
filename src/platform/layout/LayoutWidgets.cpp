// The widget kinds the layout knows, each built from its JSON properties, and the table that game
// libraries extend with their own.
#include <map>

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

using Need = LayoutProps::Need;

// Both ends are allowed: 0 and 1 pass, 1.2 and -0.1 are reported under the key they came from. The
// fallback goes through the same check, so a widget default handed in here must lie in the range
// too.
float Fraction(LayoutProps& p, std::string_view key, float fallback) {
    const float value = p.Get(key, fallback);
    if (value < 0 || value > 1) p.Fail(key, "expected a number from 0 to 1");
    return value;
}

void BuildImage(Node& node, LayoutProps& p) {
    auto& image = node.Add<Image>();
    image.Sprite = p.Get("sprite", std::string());
    // An empty name skips the lookup, so an image may go without a sprite; a name that is given
    // has to be among the layout's sprites.
    if (!image.Sprite.empty() && !p.GetLayout().Sprites().contains(image.Sprite))
        p.Fail("sprite", "unknown sprite \"" + image.Sprite + "\"");
    // The field's present value is the fallback, which leaves the widget's own default in place
    // when the key is absent and keeps that default out of this file.
    image.Tint = p.Get("color", image.Tint);
    image.Raycast = p.Get("raycast", image.Raycast);
}

void BuildLabel(Node& node, LayoutProps& p) {
    auto& label = node.Add<Label>();
    label.SetText(p.Get("text", std::string()));
    label.FontSize = p.Get("size", label.FontSize);
    if (label.FontSize <= 0) p.Fail("size", "must be positive");
    label.Tint = p.Get("color", label.Tint);
    label.Align = p.Choose(
        "align", label.Align,
        {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
    label.Wrap = p.Get("wrap", label.Wrap);
    label.Ellipsis = p.Get("ellipsis", label.Ellipsis);
    // Tested on the resulting fields, not on the keys, so a default that is on counts towards the
    // conflict just as a written value does.
    if (label.Wrap && label.Ellipsis) p.Fail("ellipsis", "a wrapped label is never cut");
    label.Bold = p.Get("bold", label.Bold);
}

void BuildButton(Node& node, LayoutProps& p) {
    // The fallback is a literal true, so a button without the key is interactable whatever default
    // the component carries.
    node.Add<Button>().Interactable = p.Get("interactable", true);
}

void BuildToggle(Node& node, LayoutProps& p) {
    auto& toggle = node.Add<Toggle>();
    toggle.Interactable = p.Get("interactable", toggle.Interactable);
    const bool on = p.Get("on", false);
    // The callback holds the toggle by reference, so the component must still exist whenever the
    // callback runs. The same goes for the other reference callbacks here.
    p.Reference("graphic", Need::Optional,
                [&toggle](Node& graphic) { toggle.SetGraphic(&graphic); });
    // Turned on only once grouped, so that the group hears of it and turns the others off.
    if (p.Has("group"))
        p.Reference<ToggleGroup>("group", Need::Required, "toggle group",
                                 [&toggle, on](ToggleGroup& group) {
                                     toggle.SetGroup(&group);
                                     if (on) toggle.SetIsOn(true);
                                 });
    else if (on)
        toggle.SetIsOn(true);
}

void BuildToggleGroup(Node& node, LayoutProps& p) {
    node.Add<ToggleGroup>().AllowSwitchOff = p.Get("allowSwitchOff", false);
}

void BuildSlider(Node& node, LayoutProps& p) {
    auto& slider = node.Add<Slider>();
    slider.MinValue = p.Get("min", slider.MinValue);
    slider.MaxValue = p.Get("max", slider.MaxValue);
    // Equal bounds fail as well: min 5 with max 5 leaves no range to slide over. When one key is
    // given alone, it is compared with the slider's default for the other.
    if (slider.MaxValue <= slider.MinValue) p.Fail("max", "must be above min");
    // Without a value the slider starts at its lower bound, which passes the range check whatever
    // min was given.
    const float value = p.Get("value", slider.MinValue);
    if (value < slider.MinValue || value > slider.MaxValue) p.Fail("value", "outside min..max");
    // Both bounds are stored by now, so SetValue runs with the final range in place.
    slider.SetValue(value);
    slider.Interactable = p.Get("interactable", slider.Interactable);
    p.Reference("fill", Need::Optional, [&slider](Node& fill) { slider.Fill = &fill; });
    p.Reference("handle", Need::Optional, [&slider](Node& handle) { slider.Handle = &handle; });
}

void BuildInput(Node& node, LayoutProps& p) {
    auto& field = node.Add<InputField>();
    const int limit = p.Get("limit", 0);
    // The sign has to be tested while the number is still an int: cast to size_t, -1 would become
    // the largest value of that type.
    if (limit < 0) p.Fail("limit", "must not be negative");
    field.CharacterLimit = static_cast<size_t>(limit);
    p.Reference<Label>("text", Need::Required, "label",
                       [&field](Label& label) { field.TextLabel = &label; });
    // Unlike the text label, this one may be left out, and the field's Placeholder then stays as
    // the component set it.
    p.Reference<Label>("placeholder", Need::Optional, "label",
                       [&field](Label& label) { field.Placeholder = &label; });
}

void BuildScreenGroup(Node& node, LayoutProps& p) {
    auto& group = node.Add<ScreenGroup>();
    group.Alpha = Fraction(p, "alpha", group.Alpha);
    group.BlocksPointers = p.Get("pointers", group.BlocksPointers);
    group.Interactable = p.Get("interactable", group.Interactable);
}

void BuildGrid(Node& node, LayoutProps& p) {
    auto& grid = node.Add<GridLayout>();
    grid.CellSize = p.Get("cell", grid.CellSize);
    // Either axis can fail the check, so 100 by -1 is reported, while a size of zero passes.
    if (grid.CellSize.x < 0 || grid.CellSize.y < 0) p.Fail("cell", "must not be negative");
    grid.Spacing = p.Get("spacing", grid.Spacing);
    grid.ColumnCount = p.Get("columns", grid.ColumnCount);
    if (grid.ColumnCount < 1) p.Fail("columns", "must be at least 1");
}

void BuildScroll(Node& node, LayoutProps& p) {
    auto& scroll = node.Add<ScrollView>();
    scroll.DecelerationRate = Fraction(p, "deceleration", scroll.DecelerationRate);
    p.Reference("content", Need::Required, [&scroll](Node& content) { scroll.Content = &content; });
}

void BuildList(Node& node, LayoutProps& p) {
    auto& list = node.Add<RecyclingList>();
    const std::string row = p.Require<std::string>("row");
    // Checked while the layout is being built, so a misspelt template is reported here and not
    // when the first row is made. The template must therefore be known to the layout before this
    // builder runs.
    if (!p.GetLayout().HasTemplate(row)) p.Fail("row", "unknown template \"" + row + "\"");
    // A copy of the layout shares its data, so rows can still be made after the original is gone.
    list.MakeRow = [layout = p.GetLayout(), row] { return layout.Instantiate(row); };
    list.RowHeight = p.Get("rowHeight", list.RowHeight);
    if (list.RowHeight <= 0) p.Fail("rowHeight", "must be positive");
    list.Spacing = p.Get("spacing", list.Spacing);
}

// Takes no properties; the unnamed parameter is there so that the function fits the same builder
// table as the others.
void BuildPointerTrigger(Node& node, LayoutProps&) {
    node.Add<PointerTrigger>();
}

// The one table behind RegisterKind and FindKind. Being a static inside a function, it is filled
// on the first call, so a library may register kinds even from its own static initialisers,
// whatever order those run in. The transparent std::less lets a string_view be looked up without
// building a string.
std::map<std::string, Layout::KindBuilder, std::less<>>& Kinds() {
    static std::map<std::string, Layout::KindBuilder, std::less<>> kinds{
        {"image", BuildImage},
        {"label", BuildLabel},
        {"button", BuildButton},
        {"toggle", BuildToggle},
        {"toggleGroup", BuildToggleGroup},
        {"slider", BuildSlider},
        {"input", BuildInput},
        {"screenGroup", BuildScreenGroup},
        {"grid", BuildGrid},
        {"scroll", BuildScroll},
        {"list", BuildList},
        {"pointerTrigger", BuildPointerTrigger},
    };
    return kinds;
}

}  // namespace

void Layout::RegisterKind(std::string kind, KindBuilder builder) {
    // A name already in the table gets the new builder, so registering "button" replaces
    // BuildButton. Layouts built earlier keep the widgets they have.
    Kinds().insert_or_assign(std::move(kind), std::move(builder));
}

// Gives null for an unknown kind. The pointer leads into the map, whose entries do not move when
// others are added, so it stays valid after later registrations; if its own kind is registered
// again, it leads to the new builder.
const Layout::KindBuilder* Layout::FindKind(std::string_view kind) {
    const auto& kinds = Kinds();
    const auto it = kinds.find(kind);
    return it == kinds.end() ? nullptr : &it->second;
}

}  // namespace lockstep
