// A loop with nothing due sleeps in the event wait without a time limit: whatever needs it awake
// (a stop request, the caller's own timer) must end that wait, and such a wake runs no frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/sdl/Window.h"
#include "platform/sdl/WindowLoop.h"

namespace lockstep {
namespace {

// A window on SDL's dummy display, past its first frame.
struct WindowWake : ::testing::Test {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("window_wake_" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Engine engine;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(WindowWake, AWakeFromAnotherThreadEndsAWaitWithNothingDue) {
    Window window(engine, {{}, dir});
    ASSERT_TRUE(window.Pump());
    std::thread waker([] { Window::Wake(); });
    EXPECT_TRUE(window.WaitForWork(-1));
    waker.join();
    // The wake is no input and does not close the window.
    EXPECT_TRUE(window.Pump());
    EXPECT_FALSE(engine.GetInput().HasPending());
}

TEST_F(WindowWake, TheCallersOwnTimerEndsAnIdleWaitWithoutAFrame) {
    Window window(engine, {{}, dir});
    WindowLoop loop(engine, window, WindowLoop::Pace::SleepWhenIdle);
    ASSERT_TRUE(loop.RunFrame());
    ASSERT_TRUE(window.Pump());  // nothing left from opening the window
    const int64_t frames = engine.GetClock().Frame();
    EXPECT_TRUE(loop.RunFrame(0.01));
    EXPECT_EQ(engine.GetClock().Frame(), frames);
}

}  // namespace
}  // namespace lockstep
