/*
 * Feeds pointer and key events to an engine, runs frames and checks which listeners hear what, and
 * in which order. The tests share a fixture that stacks two full-canvas screens, whose triggers
 * append text entries to one log. Comparing the whole log makes an extra event fail a test as
 * surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/scene/PointerTrigger.h"
#include "platform/scene/ScreenGroup.h"
#include "platform/widgets/Image.h"

namespace lockstep {
namespace {

// The enum's value is the index, so the names must stand in PointerKind's order and a new kind
// needs an entry here.
const char* KindName(PointerKind kind) {
    static const char* names[] = {"press", "release", "click", "begin", "drag", "end"};
    return names[static_cast<int>(kind)];
}

// Two full-canvas screens, the upper one over the lower; each records what reaches it.
struct InputFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> got;
    // Keeps the handles for the whole test. Declared after engine and got, so it is destroyed
    // before the log its listeners write to.
    std::vector<Subscription> reactions;
    ScreenGroup* upperGroup = nullptr;

    void SetUp() override {
        MakeScreen("Lower");
        upperGroup = &MakeScreen("Upper");
        engine.Frame(0);
    }
    ScreenGroup& MakeScreen(const std::string& name) {
        Node& screen = engine.GetScene().Root().AddChild(name);
        screen.Size = {750, 1334};
        screen.Add<Image>();
        auto& trigger = screen.Add<PointerTrigger>();
        for (int k = 0; k < 6; ++k) {
            const auto kind = static_cast<PointerKind>(k);
            reactions.push_back(trigger.On(kind, [this, name](const PointerEvent& e) {
                std::string entry = name + " " + KindName(e.kind);
                // Truncated to whole units: a move from 5 to 40 is logged as 35.
                if (e.kind == PointerKind::Drag)
                    entry += " " + std::to_string(static_cast<int>(e.delta.y));
                got.push_back(entry);
            }));
        }
        return screen.Add<ScreenGroup>();
    }
    void Frame() { engine.Frame(Clock::FixedStep); }
    // The frame between down and up puts press and release in separate frames.
    void Tap(Vec2 at) {
        engine.GetInput().PointerDown(at);
        Frame();
        engine.GetInput().PointerUp(at);
        Frame();
    }
};

TEST_F(InputFixture, ShownScreenCatchesAPressAndAHiddenOneLetsItThrough) {
    Tap({0, 0});
    EXPECT_EQ(got, (std::vector<std::string>{"Upper press", "Upper release", "Upper click"}));
    got.clear();
    upperGroup->Alpha = 0;
    upperGroup->BlocksPointers = false;
    Tap({0, 0});
    EXPECT_EQ(got, (std::vector<std::string>{"Lower press", "Lower release", "Lower click"}));
}

// A move of exactly DragThreshold is still a click, even with press, move and release all before
// one frame.
TEST_F(InputFixture, MovementWithinTheThresholdStaysAClick) {
    auto& input = engine.GetInput();
    input.PointerDown({0, 0});
    input.PointerMove({0, Input::DragThreshold});
    input.PointerUp({0, Input::DragThreshold});
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"Upper press", "Upper release", "Upper click"}));
}

TEST_F(InputFixture, DragBeginsPastTheThresholdThenDragsThenEndsWithoutAClick) {
    auto& input = engine.GetInput();
    input.PointerDown({0, 0});
    Frame();
    input.PointerMove({0, 5});
    Frame();
    input.PointerMove({0, 40});
    Frame();
    // Each delta counts from the previous move: 40 - 5 = 35, then 100 - 40 = 60. This last move
    // and the release share a frame, and the drag is still reported first.
    input.PointerMove({0, 100});
    input.PointerUp({0, 100});
    Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"Upper press", "Upper begin", "Upper drag 35",
                                             "Upper drag 60", "Upper release", "Upper end"}));
}

TEST_F(InputFixture, ReleaseOutsideThePressedNodeIsNoClick) {
    Node& small = engine.GetScene().Root().AddChild("Small");
    small.Size = {100, 100};
    small.Add<Image>();
    bool clicked = false;
    const Subscription clicking = small.Add<PointerTrigger>().On(
        PointerKind::Click, [&](const PointerEvent&) { clicked = true; });
    auto& input = engine.GetInput();
    input.PointerDown({0, 0});
    input.PointerMove({0, 80});
    input.PointerMove({0, 0});  // back again, but it became a drag on the way
    input.PointerUp({0, 0});
    Frame();
    EXPECT_FALSE(clicked);
    // A plain tap does click, so the listener works and the false above came from the path taken.
    Tap({0, 0});
    EXPECT_TRUE(clicked);
}

TEST_F(InputFixture, KeysReachListenersInOrder) {
    std::vector<std::string> keys;
    const Subscription a =
        engine.GetInput().AddKeyListener([&](const std::string& k) { keys.push_back("a:" + k); });
    Subscription b =
        engine.GetInput().AddKeyListener([&](const std::string& k) { keys.push_back("b:" + k); });
    engine.GetInput().Key("Up");
    Frame();
    // Ends b's delivery alone, so Escape reaches only a.
    b.Reset();
    engine.GetInput().Key("Escape");
    Frame();
    EXPECT_EQ(keys, (std::vector<std::string>{"a:Up", "b:Up", "a:Escape"}));
}

}  // namespace
}  // namespace lockstep
