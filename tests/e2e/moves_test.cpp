// The move counter and undo through the real program: the first level played with swipes taken
// back by each key and by the button, then won in its par.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

constexpr const char* Session = R"(wait 2.2
click-row UIHome/LevelScroll 0 EnterButton
frames 58
click UIGuide
# nothing to undo yet
key U
swipe up
wait 0.3
swipe up
wait 0.3
key U
wait 0.3
key Backspace
wait 0.3
swipe up
wait 0.3
click UIGame/UndoButton
wait 0.3
swipe up
wait 0.3
swipe up
wait 0.3
key Ctrl+Z
# the undo still glides: this one is ignored
key U
wait 0.3
swipe up
wait 0.3
swipe right
wait 2
quit
)";

std::vector<int> Counts(const std::vector<nlohmann::json>& events) {
    std::vector<int> counts;
    for (const auto& e : events) counts.push_back(e["count"]);
    return counts;
}

TEST(Moves, AreCountedTakenBackByKeysAndButtonAndTheLevelIsWonInPar) {
    const Outcome run = RunGame(Session);
    ASSERT_EQ(run.status, 0) << run.errors;
    // Built, two swipes and both undone, one and its undo, two and one undone, the winning two,
    // and the next level built.
    EXPECT_EQ(Counts(run.Events("moves")),
              (std::vector<int>{0, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 3, 0}));
    EXPECT_EQ(run.Events("moves").front()["par"], 3);
    const auto undone = run.Events("undo");
    ASSERT_EQ(Counts(undone), (std::vector<int>{1, 0, 0, 1}));
    // The second and third take the pieces back to where the first level placed them; the
    // last, like the first, to where one swipe up left them.
    const auto placed = run.Events("hero");
    ASSERT_GE(placed.size(), 2u);
    for (size_t k : {1, 2})
        for (const auto& hero : {placed[0], placed[1]}) {
            const std::string map = hero["map"] == "Black" ? "black" : "white";
            EXPECT_EQ(undone[k][map], (nlohmann::json{hero["row"], hero["col"]})) << k;
        }
    EXPECT_EQ(undone[3]["black"], undone[0]["black"]);
    EXPECT_EQ(undone[3]["white"], undone[0]["white"]);
    EXPECT_NE(undone[0]["black"], undone[1]["black"]);
    // Undo plays no part in the flow: the level is won once, never failed, and only the seven
    // swipes moved the pieces, one motion of each piece a swipe on this level.
    std::vector<std::string> states;
    for (const auto& e : run.Events("state")) states.push_back(e["value"]);
    EXPECT_EQ(std::count(states.begin(), states.end(), "GameWin"), 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), "GameOver"), 0);
    EXPECT_EQ(run.Events("move").size(), 2u * 7);
    EXPECT_EQ(run.Events("map").size(), 2u);
}

}  // namespace
}  // namespace lockstep::e2e
