/*
 * Drives the widgets through a real engine: the tests build nodes on one screen, feed input or
 * call a widget directly, and run frames by hand. Input is given before a frame and its effect
 * read after it, while direct calls such as a list's Show are checked at once. The fixtures derive
 * from one base that holds the engine and the screen, and add a ready list, slider or scroll view.
 * Positions count from the canvas centre with y upwards, so a 300 high viewport there has its top
 * at 150.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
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

using Log = std::vector<std::string>;

// One full-canvas screen "UITest"; widgets go on nodes placed on it.
struct Widgets : ::testing::Test {
    // Must stay above `screen`, whose initializer already adds a node to this engine's scene.
    Engine engine;
    Node& screen = engine.GetScene().Root().AddChild("UITest");

    Widgets() { screen.Size = {750, 1334}; }

    // `at` is relative to the parent, but taps take canvas positions; the two agree only while the
    // parents stand at the canvas centre.
    Node& Place(const std::string& name, Vec2 size, Vec2 at = {}, Node* parent = nullptr) {
        Node& node = (parent ? *parent : screen).AddChild(name);
        node.Size = size;
        node.LocalPosition = {at.x, at.y, 0};
        return node;
    }
    void Frame() { engine.Frame(Clock::FixedStep); }
    void Tap(Vec2 at) {
        engine.GetInput().PointerDown(at);
        Frame();
        engine.GetInput().PointerUp(at);
        Frame();
    }
    // Press, then one move a frame through `path`, releasing at its last point.
    void Drag(Vec2 from, const std::vector<Vec2>& path) {
        // `path` needs at least one point: the release goes with the last one, so an empty path
        // would leave the pointer down.
        engine.GetInput().PointerDown(from);
        Frame();
        for (size_t i = 0; i < path.size(); ++i) {
            engine.GetInput().PointerMove(path[i]);
            // The last move and the release share a frame. With frames in between the finger would
            // be resting, which ends in no glide.
            if (i + 1 == path.size()) engine.GetInput().PointerUp(path[i]);
            Frame();
        }
    }
};

// --- Grid layout

struct GridCase {
    const char* name;
    int columns;
    Vec2 spacing;
    int children;
    int hidden;                                     // index of a child made inactive, or -1
    std::vector<std::pair<float, float>> expected;  // of the shown children, in attach order
};

TEST_F(Widgets, GridPlacesShownChildrenRowByRowFromTheTop) {
    // The cells are 75 square and their block is centred on the grid. Three columns without
    // spacing stand at -75, 0 and 75. With two columns and a spacing of 10 the pitch is 85, hence
    // -42.5 and 42.5; a vertical spacing of 20 makes the row pitch 95, hence 47.5 and -47.5.
    const std::vector<GridCase> cases = {
        {"three columns",
         3,
         {0, 0},
         7,
         -1,
         {{-75, 75}, {0, 75}, {75, 75}, {-75, 0}, {0, 0}, {75, 0}, {-75, -75}}},
        {"spacing", 2, {10, 20}, 3, -1, {{-42.5f, 47.5f}, {42.5f, 47.5f}, {-42.5f, -47.5f}}},
        {"hidden child takes no cell",
         2,
         {0, 0},
         4,
         1,
         {{-37.5f, 37.5f}, {37.5f, 37.5f}, {-37.5f, -37.5f}}},
        {"a short last row keeps the full width", 3, {0, 0}, 2, -1, {{-75, 0}, {0, 0}}},
        {"no columns means one", 0, {0, 0}, 2, -1, {{0, 37.5f}, {0, -37.5f}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node& grid = Place(c.name, {400, 400});
        auto& layout = grid.Add<GridLayout>();
        layout.ColumnCount = c.columns;
        layout.Spacing = c.spacing;
        for (int i = 0; i < c.children; ++i) {
            Node& child = grid.AddChild("Cell" + std::to_string(i));
            // 999 is a place no case expects, so it shows whether a child was moved; the 7 must
            // survive because the layout sets x and y only.
            child.LocalPosition = {999, 999, 7};
            child.SetActive(i != c.hidden);
        }
        Frame();
        std::vector<std::pair<float, float>> got;
        for (const auto& child : grid.Children()) {
            EXPECT_EQ(child->LocalPosition.z, 7);
            if (child->ActiveSelf())
                got.emplace_back(child->LocalPosition.x, child->LocalPosition.y);
            else
                EXPECT_EQ(child->LocalPosition.x, 999);
        }
        EXPECT_EQ(got, c.expected);
    }
}

// --- Recycling list

// A 400 x 300 viewport over rows 100 high: three rows fit exactly.
struct ListFixture : Widgets {
    ScrollView* view = nullptr;
    RecyclingList* list = nullptr;
    std::vector<std::pair<Node*, int>> binds;
    // Counts the calls of MakeRow, which tells reused rows from new ones.
    int made = 0;

    void SetUp() override {
        Node& node = Place("List", {400, 300});
        node.Add<Image>();
        view = &node.Add<ScrollView>();
        view->Content = &node.AddChild("Content");
        view->Content->Size.x = 400;
        list = &node.Add<RecyclingList>();
        list->RowHeight = 100;
        list->MakeRow = [this] {
            auto row = std::make_unique<Node>("Row" + std::to_string(made++));
            row->Size = {400, 100};
            row->Add<Label>();
            return row;
        };
        // Writing the index into the label lets Shown check that the row found at an index was
        // really bound to it.
        list->Init([this](Node& row, int index) {
            binds.emplace_back(&row, index);
            row.Get<Label>()->SetText(std::to_string(index));
        });
        Frame();
    }
    std::vector<int> BoundIndexes() const {
        std::vector<int> indexes;
        for (const auto& [row, index] : binds) indexes.push_back(index);
        return indexes;
    }
    // The shown rows, checking that each one shows its index and lies in the viewport.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        const Rect viewport = view->Owner().WorldRect();
        for (int i = 0; i < list->Count(); ++i) {
            Node* row = list->RowAt(i);
            if (!row) continue;
            shown.push_back(i);
            EXPECT_TRUE(row->ActiveInHierarchy());
            EXPECT_EQ(row->Get<Label>()->GetText(), std::to_string(i));
            const Rect r = row->WorldRect();
            // Boxes overlap when their centres are nearer than half the sum of their heights, here
            // (100 + 300) / 2 = 200. The comparison is strict, so a row that only touches the edge
            // counts as outside.
            EXPECT_LT(std::abs(r.center.y - viewport.center.y), (r.size.y + viewport.size.y) / 2)
                << "row " << i << " is outside the viewport";
        }
        return shown;
    }
    // Looks at the nodes under the content instead of asking the list, so a row left showing
    // without an index is caught too.
    size_t ActiveRows() const {
        size_t active = 0;
        for (const auto& child : view->Content->Children()) active += child->ActiveSelf();
        return active;
    }
};

TEST_F(ListFixture, BindsOnlyTheVisibleRowsFromTheTop) {
    list->Show(20);
    EXPECT_EQ(view->Content->Size.y, 2000);
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(made, 3);
    // The viewport's top is at 150 and the row is 100 high, so its centre is at 100.
    EXPECT_EQ(list->RowAt(0)->WorldPosition().y, 100);
}

TEST_F(ListFixture, ScrollingRebindsOnlyTheRowsThatChangedIndex) {
    list->Show(20);
    binds.clear();
    // The view now runs from 250 to 550, over rows 2 (200 to 300) to 5 (500 to 600). Row 2 keeps
    // its object and its binding; with four rows in view and three objects at hand, one more is
    // made.
    view->SetScrollOffset(250);
    Frame();
    // Rows 0 and 1 went out of view; their objects come back for new indexes.
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(made, 4);
    EXPECT_EQ(ActiveRows(), 4u);
    EXPECT_EQ(list->RowAt(0), nullptr);
    // Row 3's centre lies 350 down the content, 100 below the view's top at 250, so at 150 - 100 =
    // 50.
    EXPECT_EQ(list->RowAt(3)->WorldPosition().y, 50);

    binds.clear();
    Frame();
    EXPECT_TRUE(binds.empty()) << "nothing scrolled, so nothing is bound";
}

TEST_F(ListFixture, ShowBindsEveryVisibleRowAgainAndHidesTheRest) {
    list->Show(20);
    view->SetScrollOffset(250);
    Frame();
    binds.clear();
    list->Show(20);
    // The same count again keeps the offset of 250, yet every visible row is bound, even where its
    // index is unchanged.
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{2, 3, 4, 5}));

    binds.clear();
    // Two rows are 200 high, less than the viewport's 300, so nothing is left to scroll and the
    // offset falls to 0.
    list->Show(2);
    EXPECT_EQ(view->ScrollOffset(), 0);
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(ActiveRows(), 2u);
}

TEST_F(ListFixture, ScrollToMovesJustEnoughToShowTheWholeRow) {
    list->Show(20);
    struct Step {
        int index;
        float offset;
    };
    // Down to row 10 puts it at the bottom; back up to row 4 puts it at the top; a row already in
    // view stays where it is.
    for (const Step s : {Step{10, 800}, Step{4, 400}, Step{5, 400}}) {
        SCOPED_TRACE(s.index);
        // Row 10 spans 1000 to 1100, so its bottom meets the view's at 1100 - 300 = 800. Row 4
        // starts at 400, and the view from 400 to 700 already holds row 5. The rows are bound
        // before the call returns, so no frame is run.
        list->ScrollTo(s.index);
        EXPECT_EQ(view->ScrollOffset(), s.offset);
        ASSERT_NE(list->RowAt(s.index), nullptr);
        EXPECT_EQ(list->RowAt(s.index)->Get<Label>()->GetText(), std::to_string(s.index));
    }
}

TEST_F(ListFixture, DraggingTheListBindsTheRowsScrolledIn) {
    list->Show(20);
    binds.clear();
    engine.GetInput().PointerDown({0, 0});
    Frame();
    // At 50 the view covers 50 to 350 and row 3 comes in. At 100 row 4 only touches the bottom
    // edge and is not bound yet; at 150 it is.
    for (float y : {50.0f, 100.0f, 150.0f}) {
        engine.GetInput().PointerMove({0, y});
        Frame();
    }
    EXPECT_EQ(view->ScrollOffset(), 150);
    EXPECT_EQ(BoundIndexes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3, 4}));
}

// --- Slider

struct SliderFixture : Widgets {
    Slider* slider = nullptr;
    Node* fill = nullptr;
    Node* handle = nullptr;
    std::vector<float> heard;
    Subscription hearing;

    void SetUp() override {
        Node& node = Place("Volume", {200, 40}, {100, 0});
        slider = &node.Add<Slider>();
        fill = &node.AddChild("Fill");
        handle = &node.AddChild("Handle");
        slider->Fill = fill;
        slider->Handle = handle;
        hearing = slider->AddListener([this](float v) { heard.push_back(v); });
        Frame();
    }
};

TEST_F(SliderFixture, CodeChangesNotifyOnceEachAndAreClamped) {
    // The second 0.5 changes nothing and is silent. 2.0 is clamped to 1, so the 1.0 after it is
    // silent too, and -1.0 ends at 0.
    for (float v : {0.5f, 0.5f, 2.0f, 1.0f, -1.0f}) slider->SetValue(v);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SliderFixture, APressAndADragSetTheValueFromThePointer) {
    // The slider spans x 0 to 200.
    Drag({50, 0}, {{150, 0}, {400, 0}});
    // The press alone already sets 50 / 200 = 0.25, and a pointer past the end is held at 1, not
    // ignored.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    Drag({50, 0}, {{-300, 0}});
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SliderFixture, FillReachesAndHandleStandsOnTheValue) {
    // The range is widened before the value is set, as 4 would be clamped in the range 0 to 1. It
    // then lies (4 - 2) / (10 - 2), a quarter of the way, at 50 of 200.
    slider->MinValue = 2;
    slider->MaxValue = 10;
    slider->SetValue(4);
    Frame();
    const Rect f = fill->WorldRect();
    EXPECT_FLOAT_EQ(f.center.x - f.size.x / 2, 0);
    EXPECT_FLOAT_EQ(f.center.x + f.size.x / 2, 50);
    EXPECT_FLOAT_EQ(f.size.y, 40);
    EXPECT_FLOAT_EQ(handle->WorldPosition().x, 50);
    // Three quarters along: 2 + 0.75 * 8 = 8.
    EXPECT_FLOAT_EQ(slider->ValueAt({150, 0}), 8);
}

// --- Toggle group

TEST_F(Widgets, AToggleGroupKeepsOneToggleOn) {
    Log log;
    // Both rounds take the same steps; they differ only when the toggle that is on is tapped
    // again.
    for (bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff);
        log.clear();
        Node& row = Place(allowOff ? "Free" : "Strict", {300, 100});
        auto& group = row.Add<ToggleGroup>();
        group.AllowSwitchOff = allowOff;
        std::vector<Toggle*> toggles;
        std::vector<Subscription> listening;
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('a' + i));
            auto& t = Place(name, {100, 100}, {100.0f * static_cast<float>(i - 1), 0}, &row)
                          .Add<Toggle>();
            t.SetGroup(&group);
            listening.push_back(t.AddListener(
                [&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); }));
            toggles.push_back(&t);
        }
        Frame();
        Tap({-100, 0});
        Tap({0, 0});
        // The old toggle goes off before the new one goes on, and each change is heard once.
        EXPECT_EQ(log, (Log{"a on", "a off", "b on"}));
        EXPECT_EQ(group.ActiveToggle(), toggles[1]);
        Tap({0, 0});
        EXPECT_EQ(group.ActiveToggle(), allowOff ? nullptr : toggles[1]);
        // A switch from code goes through the group as well, so the others end up off.
        toggles[2]->SetIsOn(true);
        EXPECT_EQ(group.ActiveToggle(), toggles[2]);
        EXPECT_FALSE(toggles[1]->IsOn());
        // A graphic follows its toggle, whichever way it is switched.
        Node& mark = toggles[1]->Owner().AddChild("Mark");
        // The toggle is off here, so the graphic must be hidden as soon as it is set, without
        // waiting for a switch.
        toggles[1]->SetGraphic(&mark);
        EXPECT_FALSE(mark.ActiveSelf());
        toggles[1]->SetIsOn(true);
        EXPECT_TRUE(mark.ActiveSelf());
        toggles[0]->SetIsOn(true);
        EXPECT_FALSE(mark.ActiveSelf());
        // Out of the way of the next round's taps, which land on the same spots.
        row.SetActive(false);
    }
}

// --- Button

TEST_F(Widgets, ButtonListenersRunInOrderAndARemovedOneStillRunsForThatClick) {
    auto& button = Place("Ok", {100, 50}).Add<Button>();
    Log log;
    // Declared ahead of the first listener, which captures it by reference; it receives its
    // subscription only further down.
    Subscription second;
    const Subscription first = button.AddListener([&] {
        log.push_back("first");
        second.Reset();
    });
    second = button.AddListener([&] { log.push_back("second"); });
    const Subscription third = button.AddListener([&] { log.push_back("third"); });
    Frame();
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first", "second", "third"}));
    log.clear();
    Tap({0, 0});
    EXPECT_EQ(log, (Log{"first", "third"}));
}

// Each control, tapped while it or an enclosing group refuses interaction, must not react.
TEST_F(Widgets, ControlsThatAreNotInteractableIgnoreThePointer) {
    Node& panel = Place("Panel", {750, 1334});
    auto& group = panel.Add<ScreenGroup>();
    int clicks = 0;
    auto& button = Place("Button", {100, 100}, {-200, 0}, &panel).Add<Button>();
    const Subscription counting = button.AddListener([&] { ++clicks; });
    auto& toggle = Place("Toggle", {100, 100}, {0, 0}, &panel).Add<Toggle>();
    auto& slider = Place("Slider", {100, 100}, {200, 0}, &panel).Add<Slider>();
    auto& field = Place("Field", {100, 100}, {0, 300}, &panel).Add<InputField>();
    Frame();
    auto tapAll = [&] {
        // The slider spans x 150 to 250, so a tap at 225 that got through would set it to 0.75,
        // clear of the 0 that means no reaction.
        for (Vec2 at : {Vec2{-200, 0}, Vec2{0, 0}, Vec2{225, 0}, Vec2{0, 300}}) Tap(at);
    };
    // In the order button, toggle, slider, field. Nothing is reset between rounds, so the refusing
    // rounds come first; the toggle then takes a single tap and ends on.
    const auto reacted = [&] {
        return std::vector<bool>{clicks > 0, toggle.IsOn(), slider.Value() > 0, field.IsFocused()};
    };
    const std::vector<bool> none(4, false);

    group.Interactable = false;
    tapAll();
    button.Click();
    EXPECT_EQ(reacted(), none) << "under a group that is not interactable";

    group.Interactable = true;
    // The field is left interactable: its reaction shows that the group no longer refuses.
    button.Interactable = toggle.Interactable = slider.Interactable = false;
    tapAll();
    button.Click();
    EXPECT_EQ(reacted(), (std::vector<bool>{false, false, false, true})) << "not interactable";

    button.Interactable = toggle.Interactable = slider.Interactable = true;
    tapAll();
    EXPECT_EQ(reacted(), (std::vector<bool>(4, true)));
}

// --- Input field

TEST_F(Widgets, InputFieldTypesAndErasesWholeCodePoints) {
    Node& node = Place("Name", {300, 60});
    auto& field = node.Add<InputField>();
    auto& text = node.AddChild("Text").Add<Label>();
    auto& hint = node.AddChild("Hint").Add<Label>();
    field.TextLabel = &text;
    field.Placeholder = &hint;
    field.CharacterLimit = 4;
    Frame();
    EXPECT_TRUE(hint.Owner().ActiveSelf());

    auto& input = engine.GetInput();
    input.Text("x");
    Frame();
    EXPECT_EQ(field.GetText(), "") << "nothing has the focus yet";

    Tap({0, 0});
    ASSERT_TRUE(field.IsFocused());
    input.Text("h\xC3\xA9");                             // hé
    input.Text("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");  // 日本語, one too many
    Frame();
    // The limit counts code points, not bytes: these 4 take 1 + 2 + 3 + 3 = 9 bytes. Only the
    // character that no longer fits is dropped, not the whole text it came in.
    EXPECT_EQ(field.GetText(), "h\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(text.GetText(), field.GetText());
    EXPECT_FALSE(hint.Owner().ActiveSelf());

    // Each press removes all the bytes of one character: 3, 3, 2, then 1. The fifth finds the
    // field empty and must leave it so.
    const Log afterEachBackspace = {"h\xC3\xA9\xE6\x97\xA5", "h\xC3\xA9", "h", "", ""};
    for (const std::string& expected : afterEachBackspace) {
        input.Key("Backspace");
        Frame();
        EXPECT_EQ(field.GetText(), expected);
        EXPECT_EQ(text.GetText(), expected);
        EXPECT_EQ(hint.Owner().ActiveSelf(), expected.empty());
    }
}

// --- Scroll view

struct ScrollFixture : Widgets {
    ScrollView* view = nullptr;

    void SetUp() override {
        Node& node = Place("Scroll", {400, 300});
        node.Add<Image>();
        view = &node.Add<ScrollView>();
        view->Content = &Place("Content", {400, 3000}, {}, &node);
        // The content was placed with its centre on the viewport's; this brings its top into line,
        // with 3000 - 300 = 2700 left to scroll.
        view->SetScrollOffset(0);
        Frame();
    }
};

TEST_F(ScrollFixture, OffsetZeroPutsTheContentTopAtTheViewportTop) {
    const Rect content = view->Content->WorldRect();
    EXPECT_EQ(content.center.y + content.size.y / 2, 150);
    EXPECT_EQ(view->MaxScrollOffset(), 2700);
    view->SetScrollOffset(5000);
    EXPECT_EQ(view->ScrollOffset(), 2700);
    view->SetScrollOffset(-5);
    EXPECT_EQ(view->ScrollOffset(), 0);
}

TEST_F(ScrollFixture, ContentGlidesOnAfterReleaseAndSlowsDown) {
    Drag({0, 0}, {{0, 30}, {0, 60}, {0, 90}});
    EXPECT_FALSE(view->IsDragging());
    EXPECT_GT(view->Velocity.y, 0);
    std::vector<float> steps;
    float last = view->ScrollOffset();
    // The 600 keeps the loop finite if the velocity never reaches 0; the check on the velocity
    // below tells the two endings apart.
    for (int i = 0; i < 600 && view->Velocity.y != 0; ++i) {
        Frame();
        steps.push_back(view->ScrollOffset() - last);
        last = view->ScrollOffset();
    }
    ASSERT_GT(steps.size(), 10u);
    EXPECT_EQ(view->Velocity.y, 0) << "the glide ends";
    // Every step but the last must be above 0; the last, where the glide comes to rest, only has
    // to be smaller than the one before.
    for (size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i - 1], 0);
        EXPECT_LT(steps[i], steps[i - 1]) << "step " << i;
    }
    // Short of the end, so slowing down stopped the glide and not the limit.
    EXPECT_LT(last, view->MaxScrollOffset());
}

TEST_F(ScrollFixture, AGlideStopsAtTheEnd) {
    view->Velocity = {0, 1e6f};
    Frame();
    EXPECT_EQ(view->ScrollOffset(), view->MaxScrollOffset());
    EXPECT_EQ(view->Velocity.y, 0);
}

TEST_F(ScrollFixture, AFingerThatRestsBeforeLiftingLeavesNoGlide) {
    engine.GetInput().PointerDown({0, 0});
    Frame();
    for (float y : {30.0f, 60.0f, 90.0f}) {
        engine.GetInput().PointerMove({0, y});
        Frame();
    }
    // The pointer stays down without moving, so the speed of the drag must be gone by the release,
    // while the offset of 90 stays.
    for (int i = 0; i < 30; ++i) Frame();
    engine.GetInput().PointerUp({0, 90});
    Frame();
    EXPECT_EQ(view->Velocity.y, 0);
    EXPECT_EQ(view->ScrollOffset(), 90);
}

// --- Label trace

TEST_F(Widgets, LabelsPlacedByTheLayoutTraceTheirTextChanges) {
    std::stringstream out;
    // Text events are written as the text is set: they are read back below with no frame run after
    // the changes.
    engine.GetTrace().SetOutput(&out);
    Node& panel = Place("Panel", {100, 100});
    auto& title = Place("Title", {100, 100}, {}, &panel).Add<Label>();
    auto& first = Place("Caption", {100, 100}, {}, &panel).Add<Label>();
    auto& shadowed = Place("Caption", {100, 100}, {}, &Place("Other", {100, 100})).Add<Label>();
    Node& row = Place("Row", {100, 100});
    row.FromTemplate = true;
    auto& templated = Place("RowText", {100, 100}, {}, &row).Add<Label>();
    templated.Owner().FromTemplate = true;
    // Set before the first frame, this leaves no event; the same text set again afterwards is no
    // change and leaves none either.
    title.SetText("initial");
    Frame();

    title.SetText("initial");
    title.SetText("Hello");
    title.SetText("Hello");
    first.SetText("a");
    shadowed.SetText("b");
    templated.SetText("c");
    std::vector<std::pair<std::string, std::string>> got;
    for (std::string line; std::getline(out, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["ev"] == "text")
            got.emplace_back(event["path"].get<std::string>(), event["text"].get<std::string>());
    }
    // The paths of Title and the first Caption leave out Panel, while the second Caption, whose
    // name is already taken, is told apart by its parent Other. The label marked FromTemplate has
    // no entry.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"UITest/Title", "Hello"},
                       {"UITest/Caption", "a"},
                       {"UITest/Other/Caption", "b"},
                   }));
}

}  // namespace
}  // namespace lockstep
