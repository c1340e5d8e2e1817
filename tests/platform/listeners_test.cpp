#include "platform/scene/Listeners.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"

namespace lockstep {
namespace {

using Log = std::vector<std::string>;

struct ListenersFixture : ::testing::Test {
    Listeners<int> source;
    Log log;
    Subscription Listen(const std::string& name) {
        return source.Add([this, name](int n) { log.push_back(name + std::to_string(n)); });
    }
};

TEST_F(ListenersFixture, ASubscriptionKeepsItsListenerUntilItGoes) {
    Subscription a = Listen("a");
    {
        const Subscription b = Listen("b");
        source.Invoke(1);
    }
    source.Invoke(2);
    a.Reset();
    source.Invoke(3);
    EXPECT_EQ(log, (Log{"a1", "b1", "a2"}));
    EXPECT_EQ(source.Count(), 0u);
    EXPECT_FALSE(a.Active());
}

TEST_F(ListenersFixture, AMovedSubscriptionKeepsTheListenerAndOneAssignedOverEnds) {
    Subscription first = Listen("a");
    Subscription second(std::move(first));
    EXPECT_FALSE(first.Active());
    first.Reset();  // it owns nothing now: the listener stays
    source.Invoke(1);

    Subscription third = Listen("b");
    third = std::move(second);  // "b" ends here, "a" moves over
    source.Invoke(2);
    third = Subscription();
    source.Invoke(3);
    EXPECT_EQ(log, (Log{"a1", "a2"}));
}

// A round runs the listeners there were when it began, whoever ends whose subscription on the
// way; the next round runs only those that are left.
TEST_F(ListenersFixture, EndingSubscriptionsDuringARoundTakesEffectFromTheNextRound) {
    Subscription a, b, c;
    a = source.Add([&](int n) {
        log.push_back("a" + std::to_string(n));
        a.Reset();  // its own, while it runs
        c.Reset();  // a later one's
    });
    b = Listen("b");
    c = Listen("c");
    source.Invoke(1);
    source.Invoke(2);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1", "b2"}));
}

TEST_F(ListenersFixture, AListenerAddedDuringARoundFirstRunsInTheNext) {
    Subscription late;
    const Subscription adder = source.Add([&](int) {
        if (!late.Active()) late = Listen("late");
    });
    source.Invoke(1);
    source.Invoke(2);
    EXPECT_EQ(log, (Log{"late2"}));
}

TEST(Listeners, ASourceGoneFirstLeavesItsSubscriptionsHarmless) {
    Log log;
    auto source = std::make_unique<Listeners<>>();
    Subscription kept = source->Add([&] { log.push_back("kept"); });
    Subscription moved = source->Add([&] { log.push_back("moved"); });
    source.reset();
    EXPECT_FALSE(kept.Active());
    kept.Reset();
    Subscription other = std::move(moved);
    other = Subscription();
    EXPECT_TRUE(log.empty());
}

TEST(Listeners, AListenerMayDestroyItsSourceMidRound) {
    Log log;
    auto source = std::make_unique<Listeners<>>();
    Subscription first = source->Add([&] {
        log.push_back("first");
        source.reset();
    });
    Subscription second = source->Add([&] { log.push_back("second"); });
    source->Invoke();
    EXPECT_EQ(log, (Log{"first", "second"}));
    EXPECT_FALSE(first.Active());
    EXPECT_FALSE(second.Active());
}

// A component listening to a button on its own node is torn down with the scene, before or after
// the button, without touching what has gone.
struct ClickCounter : Component {
    int clicks = 0;
    Subscription listening;
    void OnCreate() override {
        listening = Owner().Get<Button>()->AddListener([this] { ++clicks; });
    }
};

TEST(Listeners, ASubscriberAndItsButtonGoWithTheSceneInEitherOrder) {
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst);
        Engine engine;
        Node& node = engine.GetScene().Root().AddChild("Ok");
        Button* button = nullptr;
        if (buttonFirst) button = &node.Add<Button>();
        // The counter finds its button when it is created, at the first frame.
        auto& counter = node.Add<ClickCounter>();
        if (!buttonFirst) button = &node.Add<Button>();
        engine.Frame(0);
        button->Click();
        EXPECT_EQ(counter.clicks, 1);
        EXPECT_TRUE(counter.listening.Active());
    }
}

}  // namespace
}  // namespace lockstep
