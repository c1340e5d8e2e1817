// The same script in a portrait and a landscape window: the screens are arranged differently,
// the game is the same. Only what depends on the arrangement may differ: which rows of a list
// are bound as it scrolls.
#include <gtest/gtest.h>

#include "Run.h"

namespace lockstep::e2e {
namespace {

const std::filesystem::path Golden = std::filesystem::path(LOCKSTEP_GOLDEN_DIR);

// A level made in the editor gets a new id in every run, whatever the window.
std::vector<nlohmann::json> Flow(std::vector<nlohmann::json> trace) {
    std::erase_if(trace, [](const nlohmann::json& line) { return line["ev"] == "row"; });
    for (auto& line : trace)
        if (line["ev"] == "result") line.erase("id");
    return trace;
}

// Each run on a store of its own with the tour's levels, as the recorded tour plays.
Outcome Tour(const std::string& options) {
    HoldOnlyTheTourLevels(Golden / "levels.json");
    return RunGame(Slurp(Golden / "tour.txt"), options, Launch::Again);
}

TEST(Landscape, TheTourPlaysTheSameInEveryWindowShape) {
    const Outcome portrait = Tour("");
    ASSERT_EQ(portrait.status, 0) << portrait.errors;
    const std::vector<nlohmann::json> expected = Flow(portrait.trace);
    for (const char* window : {"1334x750", "1200x700", "518x921"}) {
        const Outcome run = Tour(std::string("--window ") + window);
        ASSERT_EQ(run.status, 0) << window << ": " << run.errors;
        const std::vector<nlohmann::json> flow = Flow(run.trace);
        ASSERT_EQ(flow.size(), expected.size()) << window;
        for (size_t i = 0; i < flow.size(); ++i)
            ASSERT_EQ(flow[i], expected[i]) << window << ", line " << i + 1;
    }
}

TEST(Landscape, AWindowSizeIsRefusedUnlessItIsOne) {
    for (const char* bad : {"1334", "0x750", "x750", "1334x", "12a4x750", "99999x750", "-5x5"}) {
        const Outcome run = RunGame("quit\n", std::string("--window ") + bad);
        EXPECT_NE(run.status, 0) << bad;
        EXPECT_NE(run.errors.find("--window"), std::string::npos) << bad << ": " << run.errors;
    }
}

}  // namespace
}  // namespace lockstep::e2e
