// The script command that turns the mouse wheel: over the home list it brings rows into view as a
// player's wheel would; numbers and places no wheel can take fail the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// The indexes of the rows bound from the first event at or after frame `from`.
std::vector<int> RowsBoundFrom(const Outcome& run, int from) {
    std::vector<int> rows;
    for (const auto& row : run.Events("row"))
        if (row["f"].get<int>() >= from) rows.push_back(row["index"]);
    return rows;
}

int LastFrame(const Outcome& run) {
    return run.trace.back()["f"];
}

TEST(WheelScript, NotchesDownBringTheRowsBelowIntoViewAndUpTakesThemBack) {
    const Outcome settled = RunGame("wait 2.2\n");
    ASSERT_EQ(settled.status, 0) << settled.errors;
    const int before = LastFrame(settled);
    const Outcome down = RunGame("wait 2.2\nwheel UIHome/LevelScroll -3\n");
    ASSERT_EQ(down.status, 0) << down.errors;
    // The nine rows from the top were shown; three notches bring in the next three.
    EXPECT_EQ(RowsBoundFrom(down, before), (std::vector<int>{9, 10, 11}));

    const Outcome back =
        RunGame("wait 2.2\nwheel UIHome/LevelScroll -3\nwheel UIHome/LevelScroll 5\n");
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(RowsBoundFrom(back, before), (std::vector<int>{9, 10, 11, 0, 1, 2}));
}

TEST(WheelScript, BadNotchesAndUnreachablePlacesExitWith3NamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 2.2\nwheel UIHome/LevelScroll 1.5\n",
         "script line 2: the notch count must be a whole number"},
        {"wait 2.2\nwheel UIHome/LevelScroll 1001\n",
         "script line 2: the notch count must be at most 1000"},
        {"wait 2.2\nwheel UIHome/LevelScroll -1e9\n",
         "script line 2: the notch count must be at least -1000"},
        {"wait 2.2\nwheel UIHome/LevelScroll up\n",
         "script line 2: the notch count must be a number, not \"up\""},
        {"wait 2.2\nwheel UIHome/LevelScroll\n", "script line 2: usage: wheel PATH NOTCHES"},
        {"wait 2.2\nwheel UIHome/Nowhere 1\n", "script line 2: no node at UIHome/Nowhere"},
        {"frames 1\nwheel UIHome/LevelScroll 1\n", "script line 2: UIHome/LevelScroll is hidden"},
        {"wait 2.2\nclick UIHome/SettingButton\nwait 0.5\nwheel UIHome/LevelScroll -1\n",
         "script line 4: UIHome/LevelScroll is covered by UISetting"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunGame(c.script);
        EXPECT_EQ(run.status, 3) << c.script;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.script << run.errors;
    }
}

}  // namespace
}  // namespace lockstep::e2e
