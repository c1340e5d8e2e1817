// The result of a won level through the real program: its stars against the par, the best moves
// kept on the embedded store across launches and never lowered, the home row's stars from them,
// and the banner that is up only until the next level is built.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

// The first level entered by a new player, its guide dismissed, and `swipes` given slowly.
std::string FirstLevel(const std::string& swipes, const std::string& then = "wait 2\n") {
    std::string script =
        "wait 2.2\nclick-row UIHome/LevelScroll 0 EnterButton\nframes 58\n"
        "click UIGuide\n";
    std::istringstream words(swipes);
    for (std::string dir; words >> dir;) script += "swipe " + dir + "\nwait 0.3\n";
    return script + then + "quit\n";
}

constexpr const char* Winning = "up up right";  // the first level's par, 3

nlohmann::json HomeRow(const Outcome& run, int index) {
    nlohmann::json last;
    for (const auto& row : run.Events("row"))
        if (row["list"] == "UIHome" && row["index"] == index) last = row;
    return last;
}

TEST(Result, IsRatedAgainstTheParOnceAtTheWin) {
    const struct {
        std::string detour;
        int moves;
        int stars;
    } cases[] = {
        {"", 3, 3},
        {"right left ", 5, 2},  // par + ceil(par / 2)
        {"right left right left ", 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detour);
        const Outcome run = RunGame(FirstLevel(c.detour + Winning));
        ASSERT_EQ(run.status, 0) << run.errors;
        const auto results = run.Events("result");
        ASSERT_EQ(results.size(), 1u);
        const auto& result = results[0];
        EXPECT_EQ(result["moves"], c.moves);
        EXPECT_EQ(result["par"], 3);
        EXPECT_EQ(result["stars"], c.stars);
        EXPECT_EQ(result["best"], c.moves);
        EXPECT_EQ(result["hinted"], false);
        EXPECT_FALSE(result["id"].get<std::string>().empty());
        // In the frame the level is won, after the win's own events.
        const auto won = run.Events("state");
        const auto win = std::find_if(won.begin(), won.end(),
                                      [](const auto& e) { return e["value"] == "GameWin"; });
        ASSERT_NE(win, won.end());
        EXPECT_EQ(result["f"], (*win)["f"]);
    }
}

TEST(Result, TheBestIsKeptAcrossLaunchesAndNeverLowered) {
    ASSERT_EQ(RunGame(FirstLevel(Winning)).status, 0);
    // Back on the same data: the row shows the three stars, and a worse win leaves them.
    const Outcome again = RunGame(
        "wait 2.2\nclick-row UIHome/LevelScroll 0 EnterButton\nwait 1\n"
        "swipe right\nwait 0.3\nswipe left\nwait 0.3\nswipe up\nwait 0.3\nswipe up\nwait 0.3\n"
        "swipe right\nwait 2\nquit\n",
        "", Launch::Again);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(HomeRow(again, 0)["stars"], 3);
    EXPECT_EQ(HomeRow(again, 1)["stars"], 0);  // open, never won
    EXPECT_EQ(HomeRow(again, 2)["stars"], 0);  // locked
    ASSERT_EQ(again.Events("result").size(), 1u);
    EXPECT_EQ(again.Events("result")[0]["stars"], 2);
    EXPECT_EQ(again.Events("result")[0]["best"], 3);
    const Outcome third = RunGame("wait 2.2\nquit\n", "", Launch::Again);
    ASSERT_EQ(third.status, 0) << third.errors;
    EXPECT_EQ(HomeRow(third, 0)["stars"], 3);
}

// A click on a hidden node fails the script: the banner is up between the win and the next
// level, and gone once that is built.
TEST(Result, TheBannerIsUpOnlyUntilTheNextLevel) {
    const struct {
        const char* then;
        int status;
    } cases[] = {
        {"wait 0.3\nclick UIGame/ResultBanner\nwait 2\n", 0},
        {"wait 1.5\nclick UIGame/ResultBanner\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const Outcome run = RunGame(FirstLevel(Winning, c.then));
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_EQ(run.Events("map").size(), 2u);
    }
}

}  // namespace
}  // namespace lockstep::e2e
