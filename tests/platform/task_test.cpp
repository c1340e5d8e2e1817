/*
 * Runs coroutines on a real Engine and checks in which frame they resume, where their exceptions
 * end up and what happens to those still waiting at shutdown. Small helper tasks play a slow
 * backend: one answers after a chosen number of frames, another throws after one frame. Tests
 * spawn a task, step the engine by fixed frames, and then read results the task wrote through
 * references. Those references point at locals of the test, so the frames must run before the test
 * returns.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Outcome.h"
#include "platform/engine/Engine.h"

namespace lockstep {
namespace {

constexpr double Step = Clock::FixedStep;

// Stands in for a backend call: the answer arrives in a later frame.
void Deliver(Engine& engine, Pending<int> pending, int value, int framesLeft) {
    // Counts down one frame per call: with 2 frames left it schedules itself twice and sets the
    // value on the third call, two frames after the first.
    if (framesLeft == 0) return pending.SetValue(value);
    engine.GetScheduler().NextFrame(
        [&engine, pending, value, framesLeft] { Deliver(engine, pending, value, framesLeft - 1); });
}

// Deliver gets its own copy of the Pending, yet the value set there reaches the one returned here,
// so copies share one answer.
Pending<int> AnswerLater(Engine& engine, int value, int frames) {
    Pending<int> pending(engine.Tasks());
    Deliver(engine, pending, value, frames);
    return pending;
}

Task<int> Twice(Engine& engine, int value) {
    const int got = co_await AnswerLater(engine, value, 2);
    co_return got * 2;
}

// Waiting one frame first means the throw happens when the task is resumed by the engine, not
// during the call that started it.
Task<int> Fails(Engine& engine) {
    co_await NextFrame(engine.GetScheduler());
    throw std::runtime_error("code 101: record not found");
}

struct TaskFixture : ::testing::Test {
    Engine engine;
    std::ostringstream trace;
    void SetUp() override {
        engine.Errors().Quiet = true;
        engine.GetTrace().SetOutput(&trace);
        // A first frame of zero length, so that the frame numbers and times expected below are
        // counted from a clock at 0.
        engine.Frame(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(Step);
    }
};

TEST_F(TaskFixture, AwaitedTaskGivesItsResultInALaterFrame) {
    int result = 0;
    int64_t frame = -1;
    // The lambda captures nothing on purpose. Parameters are kept in the coroutine's own frame,
    // but captures would live in the closure, a temporary that is gone once this statement ends,
    // while the task is still waiting.
    engine.Spawn([](TaskFixture& f, int& out, int64_t& at) -> Task<void> {
        out = co_await Twice(f.engine, 21);
        at = f.engine.GetClock().Frame();
    }(*this, result, frame));
    EXPECT_EQ(result, 0);
    Frames(5);
    EXPECT_EQ(result, 42);
    // The answer takes two frames, and the two nested awaits add none of their own; the three
    // further frames change nothing.
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(engine.Tasks().Running(), 0u);
}

TEST_F(TaskFixture, ExceptionInsideReachesTheWaiter) {
    std::string caught;
    engine.Spawn([](TaskFixture& f, std::string& out) -> Task<void> {
        try {
            co_await Fails(f.engine);
        } catch (const std::runtime_error& e) {
            out = e.what();
        }
    }(*this, caught));
    Frames(2);
    EXPECT_EQ(caught, "code 101: record not found");
    // An exception that a waiter catches is handled, so it must not show up in the error log as
    // well.
    EXPECT_TRUE(engine.Errors().Messages().empty());
}

TEST_F(TaskFixture, ExceptionEscapingASpawnedTaskReachesTheErrorLogAndTrace) {
    engine.Spawn([](Engine& e) -> Task<void> { co_await Fails(e); }(engine));
    Frames(2);
    ASSERT_EQ(engine.Errors().Messages().size(), 1u);
    // Nobody awaits a spawned task, so what escapes from it is logged, with "task: " put before
    // its message.
    EXPECT_EQ(engine.Errors().Messages()[0], "task: code 101: record not found");
    EXPECT_NE(trace.str().find(R"("ev":"error","message":"task: code 101: record not found")"),
              std::string::npos);
}

// An attempt ends in the frame its task ends, as awaiting the task itself would.
TEST_F(TaskFixture, AnAttemptHandsBackTheValueOrTheFailureWithoutAFrameOfItsOwn) {
    struct Seen {
        bool succeeded = false;
        int value = 0;
        std::string failure;
        int64_t frame = -1;
    };
    Seen good, bad;
    engine.Spawn([](TaskFixture& f, Seen& out) -> Task<void> {
        Outcome<int> outcome = co_await Attempt(Twice(f.engine, 21));
        // Values in braces are evaluated from left to right, so success is read before Take hands
        // the value over.
        out = {bool(outcome), outcome.Take(), "", f.engine.GetClock().Frame()};
    }(*this, good));
    engine.Spawn([](TaskFixture& f, Seen& out) -> Task<void> {
        Outcome<int> outcome = co_await Attempt(Fails(f.engine));
        out = {bool(outcome), 0, MessageOf(outcome.Error()), f.engine.GetClock().Frame()};
    }(*this, bad));
    Frames(5);
    EXPECT_TRUE(good.succeeded);
    EXPECT_EQ(good.value, 42);
    EXPECT_EQ(good.frame, 2);
    EXPECT_FALSE(bad.succeeded);
    EXPECT_EQ(bad.failure, "code 101: record not found");
    // Fails throws one frame after it starts, and the attempt reports it in that same frame.
    EXPECT_EQ(bad.frame, 1);
    EXPECT_TRUE(engine.Errors().Messages().empty());
}

// What the helper is for: waiting again after a failure, then passing the failure on.
TEST_F(TaskFixture, AfterAFailedAttemptTheTaskWaitsAndThenPassesTheFailureOn) {
    double resumedAt = -1;
    engine.Spawn([](Engine& e, double& at) -> Task<void> {
        // C++ does not allow co_await inside a catch handler. Holding the failure in an Outcome
        // lets the task wait in ordinary code afterwards.
        Outcome<int> outcome = co_await Attempt(Fails(e));
        co_await Delay(e.GetScheduler(), 0.5);
        at = e.GetClock().Time();
        // Take on a failed outcome throws the stored exception again, which then escapes the task
        // and is logged.
        outcome.Take();
    }(engine, resumedAt));
    Frames(40);
    // One step until the failure plus the half second, about 0.517 s, which is 31 of the 40
    // frames.
    EXPECT_NEAR(resumedAt, 0.5 + Step, 1e-9);
    EXPECT_EQ(engine.Errors().Messages(),
              std::vector<std::string>{"task: code 101: record not found"});
}

TEST_F(TaskFixture, DelayResumesOnTheGameClock) {
    double resumedAt = -1;
    engine.Spawn([](Engine& e, double& at) -> Task<void> {
        co_await Delay(e.GetScheduler(), 0.5);
        at = e.GetClock().Time();
    }(engine, resumedAt));
    Frames(30);
    EXPECT_NEAR(resumedAt, 0.5, 1e-9);
}

TEST(TaskQueue, TasksStillWaitingAtShutdownAreDestroyedWithoutRunning) {
    bool resumed = false;
    {
        Engine engine;
        // No value is ever set, so the task can only end by being destroyed with the engine. The
        // flag lives outside the block so that it can be read after that.
        Pending<int> never(engine.Tasks());
        engine.Spawn([](Pending<int> p, bool& flag) -> Task<void> {
            co_await p;
            flag = true;
        }(never, resumed));
        EXPECT_EQ(engine.Tasks().Running(), 1u);
    }
    EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace lockstep
