// The mouse wheel: a turn goes to the scroll view under the pointer, through rows that take no
// wheel themselves, moves it a notch at a time, stops a glide and ends at the ends like a drag;
// a recycling list turns one row a notch and binds what comes into view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/PointerTrigger.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RecyclingList.h"
#include "platform/widgets/ScrollView.h"

namespace lockstep {
namespace {

// A clipped 400 x 300 list of 20 rows, 100 high and 20 apart, at the canvas centre; each row
// catches pointers and has a trigger of its own that handles clicks only.
struct Wheel : ::testing::Test {
    Engine engine;
    ScrollView* view = nullptr;
    RecyclingList* list = nullptr;
    std::vector<int> bound;
    std::vector<Subscription> clicks;

    void SetUp() override {
        Node& screen = engine.GetScene().Root().AddChild("UITest");
        screen.Size = {750, 1334};
        Node& node = screen.AddChild("List");
        node.Size = {400, 300};
        node.Clip = true;  // rows below the viewport catch nothing
        node.Add<Image>();
        view = &node.Add<ScrollView>();
        view->Content = &node.AddChild("Content");
        view->Content->Size.x = 400;
        list = &node.Add<RecyclingList>();
        list->RowHeight = 100;
        list->Spacing = 20;
        list->MakeRow = [this] {
            auto row = std::make_unique<Node>("Row");
            row->Size = {400, 100};
            row->Add<Image>();
            clicks.push_back(row->Add<PointerTrigger>().On(PointerKind::Click, [](auto&) {}));
            return row;
        };
        list->Init([this](Node&, int index) { bound.push_back(index); });
        list->Show(20);
        Frame();
    }
    void Frame() { engine.Frame(Clock::FixedStep); }
    void Turn(float notches, Vec2 at = {0, 0}) {
        engine.GetInput().Wheel(at, notches);
        Frame();
    }
    float Offset() const { return view->ScrollOffset(); }
};

TEST_F(Wheel, EachNotchMovesTheListOneRowAndTheEndsHoldIt) {
    const float pitch = 120;
    const float max = 20 * 100 + 19 * 20 - 300;
    ASSERT_EQ(view->MaxScrollOffset(), max);
    struct Case {
        float notches;
        float offset;  // after the turn, from the one before
    };
    for (const Case c :
         {Case{-1, pitch}, Case{-3, 4 * pitch}, Case{2, 2 * pitch}, Case{5, 0},  // past the top
          Case{1, 0}, Case{-1000, max}, Case{-1, max}, Case{1, max - pitch}}) {
        SCOPED_TRACE(c.notches);
        Turn(c.notches);
        EXPECT_FLOAT_EQ(Offset(), c.offset);
    }
}

TEST_F(Wheel, TheRowsThatComeIntoViewAreBound) {
    bound.clear();
    Turn(-5);
    // The view now runs from 600 to 900: rows 5 (600 to 700), 6 and 7 (840 to 940).
    EXPECT_EQ(bound, (std::vector<int>{5, 6, 7}));
    EXPECT_NE(list->RowAt(5), nullptr);
    EXPECT_EQ(list->RowAt(0), nullptr);
}

TEST_F(Wheel, ATurnStopsAGlide) {
    view->Velocity = {0, 2000};
    Frame();
    const float gliding = Offset();
    ASSERT_GT(gliding, 0);
    Turn(1);
    EXPECT_EQ(view->Velocity.y, 0);
    EXPECT_FLOAT_EQ(Offset(), std::max(0.0f, gliding - 120));
    Frame();
    EXPECT_FLOAT_EQ(Offset(), std::max(0.0f, gliding - 120));
}

TEST_F(Wheel, OnlyATurnOverTheListMovesIt) {
    for (const Vec2 at : {Vec2{0, 400}, Vec2{-300, 0}, Vec2{0, -151}}) {
        SCOPED_TRACE(at.y);
        Turn(-2, at);
        EXPECT_EQ(Offset(), 0);
    }
    Turn(-2, {199, -149});
    EXPECT_FLOAT_EQ(Offset(), 240);
}

TEST_F(Wheel, APressHeldMeanwhileStaysItsOwnGesture) {
    std::vector<PointerKind> got;
    Node& button = engine.GetScene().Root().AddChild("Over");
    button.Size = {100, 100};
    button.LocalPosition = {300, 500, 0};
    button.Add<Image>();
    auto& trigger = button.Add<PointerTrigger>();
    for (PointerKind kind : {PointerKind::Press, PointerKind::Release, PointerKind::Click})
        clicks.push_back(
            trigger.On(kind, [&got](const PointerEvent& e) { got.push_back(e.kind); }));
    Frame();
    engine.GetInput().PointerDown({300, 500});
    Frame();
    Turn(-1);
    engine.GetInput().PointerUp({300, 500});
    Frame();
    EXPECT_FLOAT_EQ(Offset(), 120);
    EXPECT_EQ(got, (std::vector<PointerKind>{PointerKind::Press, PointerKind::Release,
                                             PointerKind::Click}));
}

}  // namespace
}  // namespace lockstep
