// The hint through the real program: asked for by key and by button on the first level, followed
// to a win in par that earns one star and keeps no best.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

constexpr const char* Session = R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
frames 58
click UIGuide
key H
wait 0.3
swipe up
wait 0.3
click UIGame/HintButton
wait 0.3
swipe up
wait 0.3
# still gliding from the swipe: this one is not answered
swipe right
key H
wait 2
quit
)";

TEST(Hint, ByKeyAndButtonLeadsToAWinInParThatEarnsOneStar) {
    const Outcome run = RunGame(Session);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> dirs;
    for (const auto& hint : run.Events("hint")) dirs.push_back(hint["dir"]);
    EXPECT_EQ(dirs, (std::vector<std::string>{"Up", "Up"}));
    const auto results = run.Events("result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["moves"], 3);
    EXPECT_EQ(results[0]["par"], 3);
    EXPECT_EQ(results[0]["stars"], 1);
    EXPECT_EQ(results[0]["hinted"], true);
    EXPECT_EQ(results[0]["best"], nullptr);
}

}  // namespace
}  // namespace lockstep::e2e
