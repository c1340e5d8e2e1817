/*
 * Runs short scripts through the real program and checks the trace, exit status and standard error
 * that come back. A script is carried out from the top until a quit, its end or a line that fails.
 * A finished run exits with 0 and its trace goes from a start event to a quit event; a line that
 * cannot be carried out gives 3, and bad options give 2 with the usage text.
 */
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// The script mixes in a comment and a blank line, which must take no game time.
TEST(Driver, WaitsAdvanceTheGameClockAndTheTraceFramesTheRun) {
    const Outcome run =
        RunGame("# two waits\nwait 0.5\n\nwait 1.25\nframes 3\nquit\nwait 9\n", "--lang English");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GE(run.trace.size(), 3u);
    const auto& start = run.trace.front();
    EXPECT_EQ(start["ev"], "start");
    EXPECT_EQ(start["t"], 0.0);
    EXPECT_EQ(start["f"], 0);
    EXPECT_EQ(start["lang"], "English");
    EXPECT_EQ(start["chinese"], false);
    EXPECT_EQ(start["backend"], "embedded");
    EXPECT_TRUE(start["version"].is_string());

    const auto screens = run.Events("screen");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens[0]["name"], "UISplash");
    EXPECT_EQ(screens[0]["shown"], true);
    EXPECT_EQ(screens[0]["t"], 0.0);

    const auto& quit = run.trace.back();
    EXPECT_EQ(quit["ev"], "quit");
    EXPECT_EQ(quit["t"], 1.8);  // 0.5 + 1.25 + 3 frames of 1/60 s, to three decimals
    // At 60 frames a second the waits take 30 and 75 frames; with the 3 counted ones that makes
    // 108, and 108 / 60 is 1.8 s.
    EXPECT_EQ(quit["f"], 108);  // and the "wait 9" after quit never ran
}

// With no quit line, the quit event must come at frame 2, right where the script runs out.
TEST(Driver, TheEndOfTheScriptQuitsTheGame) {
    const Outcome run = RunGame("frames 2\n", "--lang ChineseSimplified");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.front()["chinese"], true);
    EXPECT_EQ(run.trace.back()["ev"], "quit");
    EXPECT_EQ(run.trace.back()["f"], 2);
}

TEST(Driver, ACommandThatCannotBeCarriedOutExitsWith3NamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\njump 3\n", "script line 2: unknown command \"jump\""},
        {"wait soon\n", "script line 1: the time must be a number, not \"soon\""},
        {"\n\nwait -1\n", "script line 3: the time must not be negative"},
        {"frames 1.5\n", "script line 1: the frame count must be a whole number"},
        {"swipe sideways\n", "script line 1: swipe needs up, down, left or right"},
        {"drag 0 0 1\n", "script line 1: usage: drag X1 Y1 X2 Y2"},
        {"quit now\n", "script line 1: usage: quit"},
        {"click UISplash/Nothing\n", "script line 1: no node at UISplash/Nothing"},
        {"click UIGame/BackButton\n", "script line 1: UIGame/BackButton is hidden"},
        {"wait 0.5\nclick UIHome/SettingButton\n",
         "script line 2: UIHome/SettingButton is covered by UISplash/Background"},
        {"click-row UISplash 0 Button\n", "script line 1: UISplash is not a list"},
        {"slide UISplash/Title 0.5\n", "script line 1: UISplash/Title is not a slider"},
        {"type hello\n", "script line 1: no text input has the focus"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunGame(c.script);
        EXPECT_EQ(run.status, 3) << c.script;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << run.errors;
    }
}

// An unknown option, one without its value and one given twice.
TEST(Driver, BadOptionsExitWith2) {
    for (const char* extra : {"--colour blue", "--lang", "--lang A --lang B"}) {
        const Outcome run = RunGame("quit\n", extra);
        EXPECT_EQ(run.status, 2) << extra;
        EXPECT_NE(run.errors.find("usage: lockstep"), std::string::npos) << extra;
    }
}

}  // namespace
}  // namespace lockstep::e2e
