#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// From launch: the first two shipped levels won by swipes and by keys, the third failed once on
// purpose and then won, then the fourth left through the leave dialog.
constexpr const char* Session = R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
# a new player's first level shows the guide: 58 frames and its click's 2 make one second
frames 58
click UIGuide
swipe up
wait 0.3
swipe up
wait 0.3
swipe right
wait 1.6
key Right
wait 0.3
key Up
wait 0.3
key D
wait 1.6
swipe down
wait 1.2
swipe up
wait 0.3
swipe right
wait 0.3
swipe up
wait 0.3
swipe right
wait 1.6
key Escape
wait 0.2
key Return
wait 1
quit
)";

std::vector<std::string> Timeline(const Outcome& run) {
    std::vector<std::string> lines;
    for (const auto& e : run.trace) {
        const std::string ev = e["ev"];
        std::string what;
        if (ev == "state") what = e["value"];
        if (ev == "map") what = e["label"];
        if (ev == "fail") what = e["map"];
        if (ev == "dialog-closed") what = e["button"];
        if (ev == "screen" && e["name"] == "UIHome" && e["shown"] == true) what = "home";
        if (what.empty()) continue;
        char t[16];
        std::snprintf(t, sizeof t, "%.3f", e["t"].get<double>());
        lines.push_back(std::string(t) + " " + ev + " " + what);
    }
    return lines;
}

TEST(Play, TheFirstLevelsFromLaunchByStepsKeysAFailureAndALeave) {
    const Outcome run = RunGame(Session, "--lang English");
    ASSERT_EQ(run.status, 0) << run.errors;
    // The shipped levels fill the catalogue's first page: the home list waits for a second one.
    EXPECT_EQ(Timeline(run), (std::vector<std::string>{
                                 "0.150 screen home",  // beneath the splash: signed up, levels in
                                 "2.000 screen home",  // the splash has gone
                                 "2.650 state Gaming",   "2.650 map 1/100",
                                 "4.350 state GameWin",
                                 "5.250 state Gaming",  // 0.9 s after the win
                                 "5.250 map 2/100",      "6.600 state GameWin",
                                 "7.500 state Gaming",   "7.500 map 3/100",
                                 "8.300 fail Black",     "8.300 state GameOver",
                                 "8.300 fail White",
                                 "9.000 state Gaming",  // 0.7 s after the failure
                                 "10.800 state GameWin", "11.700 state Gaming",
                                 "11.700 map 4/100",     "12.433 dialog-closed Button2",
                                 "12.833 screen home",   "12.833 state Ready",
                             }));
    EXPECT_TRUE(run.Events("error").empty());
}

}  // namespace
}  // namespace lockstep::e2e
