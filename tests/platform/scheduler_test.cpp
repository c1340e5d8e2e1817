/*
 * Advances an engine in fixed steps and checks in which frame deferred and delayed calls run, then
 * checks the clock's own sums. The fixture has already run frame 0 when a test body begins, so
 * frame 1 is the earliest a queued call can run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

constexpr double Step = Clock::FixedStep;

struct SchedulerFixture : ::testing::Test {
    Engine engine;
    std::vector<int64_t> ranAt;  // frame numbers
    void SetUp() override {
        // Messages are still collected with this set; the test of the throwing call reads them.
        engine.Errors().Quiet = true;
        engine.Frame(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Step);
    }
    auto Record() {
        // The frame number is read when the call runs, not when it is queued.
        return [this] { ranAt.push_back(engine.GetClock().Frame()); };
    }
};

TEST_F(SchedulerFixture, DeferredCallRunsExactlyOneFrameLater) {
    engine.GetScheduler().NextFrame(Record());
    EXPECT_TRUE(ranAt.empty());
    Frames(3);
    EXPECT_EQ(ranAt, std::vector<int64_t>{1});
}

TEST_F(SchedulerFixture, CallDeferredFromADeferredCallWaitsAnotherFrame) {
    engine.GetScheduler().NextFrame([this] { engine.GetScheduler().NextFrame(Record()); });
    Frames(3);
    EXPECT_EQ(ranAt, std::vector<int64_t>{2});
}

TEST_F(SchedulerFixture, DelayedCallsRunInTheFrameTheirTimeComesInOrderOfDueTime) {
    std::vector<int> order;
    auto& scheduler = engine.GetScheduler();
    // Queued with the later one first, so the expected order can only come from the due times.
    scheduler.After(2.0, [&] { order.push_back(2); });
    scheduler.After(0.5, [&] { order.push_back(1); });
    scheduler.After(0.5, Record());
    Frames(29);
    EXPECT_TRUE(order.empty());
    Frames(1);  // frame 30, t = 0.5
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(ranAt, std::vector<int64_t>{30});
    Frames(90);  // t = 2.0
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerFixture, CancelledCallNeverRuns) {
    const auto id = engine.GetScheduler().After(0.1, Record());
    engine.GetScheduler().Cancel(id);
    Frames(20);
    EXPECT_TRUE(ranAt.empty());
    // A cancelled call must not go on counting as pending work either.
    EXPECT_FALSE(engine.Busy());
}

TEST_F(SchedulerFixture, AThrowingCallReachesTheErrorLogAndTheOthersStillRun) {
    engine.GetScheduler().NextFrame([] { throw std::runtime_error("boom"); });
    engine.GetScheduler().NextFrame(Record());
    Frames(1);
    EXPECT_EQ(ranAt.size(), 1u);
    ASSERT_EQ(engine.Errors().Messages().size(), 1u);
    // The log puts the kind of call in front of the exception's text.
    EXPECT_EQ(engine.Errors().Messages()[0], "deferred call: boom");
}

TEST(Clock, FirstFrameIsAtZeroAndTimeAccumulatesScaledSteps) {
    Clock clock;
    clock.BeginFrame(5);
    EXPECT_EQ(clock.Frame(), 0);
    EXPECT_EQ(clock.Time(), 0);
    clock.BeginFrame(0.5);
    clock.TimeScale = 2;
    clock.BeginFrame(0.5);
    EXPECT_EQ(clock.Frame(), 2);
    // The first frame's 5 is ignored, then 0.5 * 1 + 0.5 * 2 = 1.5. The unscaled delta stays at
    // 0.5 whatever the scale.
    EXPECT_DOUBLE_EQ(clock.Time(), 1.5);
    EXPECT_DOUBLE_EQ(clock.UnscaledDelta(), 0.5);
}

}  // namespace
}  // namespace lockstep
